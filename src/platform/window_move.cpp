#include "platform/window_move.h"

#include <QGuiApplication>

#include <algorithm>
#include <QWidget>
#include <QWindow>

#include "platform/x11_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace tavolin::platform {
namespace {

constexpr long kMoveAction = 8;  // _NET_WM_MOVERESIZE_MOVE
constexpr long kNormalApplication = 1;

bool WindowManagerSupports(Display* display, Atom wanted) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  bool found = false;
  if (XGetWindowProperty(display, DefaultRootWindow(display), XInternAtom(display, "_NET_SUPPORTED", False), 0, 4096,
                         False, XA_ATOM, &type, &format, &count, &remaining, &data) == Success &&
      data != nullptr) {
    const Atom* atoms = reinterpret_cast<const Atom*>(data);
    found = type == XA_ATOM && format == 32 && std::find(atoms, atoms + count, wanted) != atoms + count;
    XFree(data);
  }
  return found;
}

}  // namespace

bool LeftButtonHeld() {
  Display* display = x11::AppDisplay();
  // Without a display to ask, the press that starts a move is all there is to go by.
  if (!display) return true;
  ::Window root = 0, child = 0;
  int rootX = 0, rootY = 0, x = 0, y = 0;
  unsigned int mask = 0;
  XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &x, &y, &mask);
  return (mask & Button1Mask) != 0;
}

bool StartWindowMove(QWidget& window, QPoint globalPress) {
  Display* display = x11::AppDisplay();
  if (!display) return window.windowHandle() && window.windowHandle()->startSystemMove();
  // Qt's own request takes the pointer position from the window position it knows, and a
  // reparenting window manager leaves that at the frame's corner until the first move:
  // the press event's screen coordinates are right from the start.
  const Atom moveResize = XInternAtom(display, "_NET_WM_MOVERESIZE", False);
  if (!WindowManagerSupports(display, moveResize)) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = static_cast<::Window>(x11::NativeWindow(window));
  event.xclient.message_type = moveResize;
  event.xclient.format = 32;
  event.xclient.data.l[0] = globalPress.x();
  event.xclient.data.l[1] = globalPress.y();
  event.xclient.data.l[2] = kMoveAction;
  event.xclient.data.l[3] = Button1;
  event.xclient.data.l[4] = kNormalApplication;
  // The window manager can only grab the pointer once the press's implicit grab is gone.
  XUngrabPointer(display, CurrentTime);
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(display);
  return true;
}

}  // namespace tavolin::platform
