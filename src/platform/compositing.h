#pragma once

#include <QObject>

namespace tavolin {

namespace platform {
class TSelectionWatch;
}

// Whether translucent windows (constant opacity, per-pixel alpha) are shown as such.
// On X11 that needs a running compositing manager; other platforms always blend.
bool IsCompositingActive();

// Tells when a compositing manager starts or stops on the screen. One per application;
// it never reports off X11.
class TCompositingWatch : public QObject {
  Q_OBJECT
 public:
  static TCompositingWatch& Instance();
  // Asks the display now.
  bool Active() const;

 signals:
  void Changed(bool active);

 private:
  TCompositingWatch();
  platform::TSelectionWatch* selection_;
  bool active_;
};

}  // namespace tavolin
