#include "platform/desktop_window.h"

#include <QEvent>
#include <QPlatformSurfaceEvent>
#include <QSystemTrayIcon>
#include <QWidget>
#include <QWindow>

#include "platform/selection_watch.h"
#include "platform/x11_display.h"

namespace tavolin::platform {

namespace {

void AskToBeSkipped(QWidget& window) {
  x11::ChangeWmState(window, x11::StateChange::Add, "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER");
}

// The window manager drops a window's state when it is withdrawn, and a new native
// window (new flags, or a web pane changing how the window is drawn) starts without one:
// the hints are given again before each showing and, as the window manager may have
// managed the window without them, once more when the window first appears.
class TSkippedWindow : public QObject {
 public:
  explicit TSkippedWindow(QWidget& window) : QObject(&window), window_(window) { window.installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const bool created = event->type() == QEvent::PlatformSurface &&
                         static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
                             QPlatformSurfaceEvent::SurfaceCreated;
    if (created || (watched == &window_ && event->type() == QEvent::Show)) {
      AskToBeSkipped(window_);
      appearing_ = true;
      if (QWindow* handle = window_.windowHandle()) handle->installEventFilter(this);
    } else if (event->type() == QEvent::Expose && appearing_ && window_.windowHandle() &&
               window_.windowHandle()->isExposed()) {
      appearing_ = false;
      AskToBeSkipped(window_);
    }
    return false;
  }

 private:
  QWidget& window_;
  bool appearing_ = false;
};

}  // namespace

void MakeToolWindow(QWidget& window) {
  window.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
  AskToBeSkipped(window);
  new TSkippedWindow(window);
}

bool IsTrayAvailable() { return QSystemTrayIcon::isSystemTrayAvailable(); }

void OnTrayChanged(QObject& receiver, std::function<void()> changed) {
  // A tray host owns the selection _NET_SYSTEM_TRAY_S<screen> (freedesktop tray).
  auto* watch = new TSelectionWatch("_NET_SYSTEM_TRAY_S", &receiver);
  QObject::connect(watch, &TSelectionWatch::OwnerChanged, &receiver, std::move(changed));
}

}  // namespace tavolin::platform
