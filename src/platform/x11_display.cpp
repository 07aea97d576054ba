#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <vector>

#include "platform/x11_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace tavolin::x11 {
namespace {

std::vector<Atom> ReadWmState(Display* display, ::Window window, Atom state) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  std::vector<Atom> atoms;
  if (XGetWindowProperty(display, window, state, 0, 1024, False, XA_ATOM, &type, &format, &count, &remaining,
                         &data) == Success &&
      data != nullptr) {
    if (type == XA_ATOM && format == 32) {
      const Atom* values = reinterpret_cast<const Atom*>(data);
      atoms.assign(values, values + count);
    }
    XFree(data);
  }
  return atoms;
}

void EditWmStateProperty(Display* display, ::Window window, bool add, const std::vector<Atom>& changes) {
  const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
  std::vector<Atom> atoms = ReadWmState(display, window, state);
  for (Atom atom : changes) {
    std::erase(atoms, atom);
    if (add) atoms.push_back(atom);
  }
  XChangeProperty(display, window, state, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(atoms.data()), static_cast<int>(atoms.size()));
}

void SendWmStateMessage(Display* display, ::Window window, bool add, const std::vector<Atom>& changes) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = add ? 1 : 0;
  event.xclient.data.l[1] = static_cast<long>(changes[0]);
  event.xclient.data.l[2] = changes.size() > 1 ? static_cast<long>(changes[1]) : 0;
  event.xclient.data.l[3] = 1;  // a normal application asks
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &event);
}

}  // namespace

Display* AppDisplay() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto* native = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return native ? native->display() : nullptr;
}

unsigned long NativeWindow(QWidget& widget) {
  // A window whose flags change (pinning it to the desktop) gets a new native window from
  // its QWindow, while the widget keeps reporting the old, destroyed one.
  const WId created = widget.winId();
  return static_cast<unsigned long>(widget.windowHandle() ? widget.windowHandle()->winId() : created);
}

void ChangeWmState(QWidget& widget, StateChange change, const char* first, const char* second) {
  Display* display = AppDisplay();
  if (!display) return;
  std::vector<Atom> changes{XInternAtom(display, first, False)};
  if (second) changes.push_back(XInternAtom(display, second, False));
  const ::Window window = NativeWindow(widget);
  const bool add = change == StateChange::Add;
  // A window manager owns the state of mapped windows; before mapping we set it ourselves.
  // The native window decides: a widget is visible already while its window is mapped.
  XWindowAttributes attributes{};
  const bool mapped = XGetWindowAttributes(display, window, &attributes) && attributes.map_state != IsUnmapped;
  if (mapped) {
    SendWmStateMessage(display, window, add, changes);
  } else {
    EditWmStateProperty(display, window, add, changes);
  }
  XFlush(display);
}

}  // namespace tavolin::x11
