#pragma once

// Platform-internal: the X connection that Qt's xcb platform uses, for the window
// operations Qt does not offer. Declares only what it needs, so that files using it do
// not get Xlib's macros (None, Above, Below, ...); include Xlib after Qt where needed.

class QWidget;
typedef struct _XDisplay Display;

namespace tavolin::x11 {

// The application's X display, or nullptr when Qt does not run on X11.
Display* AppDisplay();

// The X window of a top-level widget; creates the native window if needed.
unsigned long NativeWindow(QWidget& widget);

// Adds or removes _NET_WM_STATE atoms of a window, mapped or not, as EWMH asks.
enum class StateChange { Add, Remove };
void ChangeWmState(QWidget& widget, StateChange change, const char* first, const char* second = nullptr);

}  // namespace tavolin::x11
