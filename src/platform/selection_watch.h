#pragma once

#include <QObject>

namespace tavolin::platform {

// Tells when the owner of a screen's X selection `<prefix><screen number>` changes (a
// compositing manager or a tray host starting or stopping). Does nothing off X11.
class TSelectionWatch : public QObject {
  Q_OBJECT
 public:
  TSelectionWatch(const char* prefix, QObject* parent);
  ~TSelectionWatch() override;
  // Whether the selection has an owner now; true off X11.
  bool Owned() const;

 signals:
  void OwnerChanged();

 private:
  class Filter;
  Filter* filter_ = nullptr;
  unsigned long selection_ = 0;
};

}  // namespace tavolin::platform
