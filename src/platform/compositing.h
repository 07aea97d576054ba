#pragma once

#include <QObject>

namespace tavolin {

// Whether translucent windows (constant opacity, per-pixel alpha) are shown as such.
// On X11 that needs a running compositing manager; other platforms always blend.
bool IsCompositingActive();

// Tells when a compositing manager starts or stops on the screen (X11: the owner of
// its selection changes). One per application; it never reports elsewhere.
class TCompositingWatch : public QObject {
  Q_OBJECT
 public:
  static TCompositingWatch& Instance();
  ~TCompositingWatch() override;

 signals:
  void Changed(bool active);

 private:
  TCompositingWatch();
  class Filter;
  Filter* filter_ = nullptr;
  bool active_ = true;
};

}  // namespace tavolin
