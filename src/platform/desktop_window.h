#pragma once
// Window-manager operations for the shell's windows that Qt leaves open: tool windows
// without a taskbar entry, and whether a notification area exists.

#include <functional>

class QObject;
class QWidget;

namespace tavolin::platform {

// A borderless window without taskbar or pager entry (a tool window that also asks the
// window manager to skip both, every time it is shown).
void MakeToolWindow(QWidget& window);

// Whether a tray host is there to show a notification-area icon.
bool IsTrayAvailable();

// Calls `changed` whenever a tray host starts or goes away on the display (X11: the
// owner of the tray selection changes); nothing elsewhere. Ends with `receiver`.
void OnTrayChanged(QObject& receiver, std::function<void()> changed);

}  // namespace tavolin::platform
