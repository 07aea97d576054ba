#include "platform/compositing.h"

#include <string>

#include "platform/x11_display.h"

#include <X11/Xlib.h>

namespace tavolin {

bool IsCompositingActive() {
  Display* display = x11::AppDisplay();
  if (!display) return true;
  // EWMH: a compositing manager owns the selection _NET_WM_CM_S<screen>.
  const std::string selection = "_NET_WM_CM_S" + std::to_string(DefaultScreen(display));
  return XGetSelectionOwner(display, XInternAtom(display, selection.c_str(), False)) != 0;
}

}  // namespace tavolin
