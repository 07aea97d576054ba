#pragma once

#include <QObject>

namespace tavolin {

// Keeps every tool tip of the application up for a minute before it hides, long enough
// to read the longer hints skins give.
class TToolTipPause : public QObject {
  Q_OBJECT
 public:
  static constexpr int kHidePauseMs = 60000;
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace tavolin
