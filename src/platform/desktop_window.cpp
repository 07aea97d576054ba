#include "platform/desktop_window.h"

#include <QSystemTrayIcon>
#include <QWidget>

#include "platform/x11_display.h"

namespace tavolin::platform {

void MakeToolWindow(QWidget& window) {
  window.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
  x11::ChangeWmState(window, x11::StateChange::Add, "_NET_WM_STATE_SKIP_TASKBAR");
}

bool IsTrayAvailable() { return QSystemTrayIcon::isSystemTrayAvailable(); }

}  // namespace tavolin::platform
