// What a skin window tells the window manager: no taskbar entry, no pager entry, in
// every stacking layer.

#include <X11/Xatom.h>

#include "desktop/desktop_fixture.h"

namespace tavolin::desktop {
namespace {

// Reads the window's _NET_WM_STATE list from the X server and searches it for one atom. A missing
// property or a failed request gives false.
bool HasState(QWidget& window, const char* name) {
  Display* display = AppDisplay();
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  bool found = false;
  const Atom wanted = XInternAtom(display, name, False);
  // Asks for at most 64 items. Xlib returns 32-bit properties as an array of long, which is why
  // the data can be read as Atom values.
  if (XGetWindowProperty(display, static_cast<::Window>(window.windowHandle()->winId()), XInternAtom(display, "_NET_WM_STATE", False),
                         0, 64, False, XA_ATOM, &type, &format, &count, &remaining, &data) == Success && data) {
    const Atom* atoms = reinterpret_cast<const Atom*>(data);
    found = std::find(atoms, atoms + count, wanted) != atoms + count;
    XFree(data);
  }
  return found;
}

using WindowHints = DesktopSkins;

TEST_F(WindowHints, ASkinStaysOffTaskbarAndPagerInEveryLayer) {
  TSkinForm& form = Open(Write("plain.xml", "<skin><window id=\"w\" background=\"card.png\" left=\"30\" top=\"30\"/></skin>"));
  // The window manager may update the state after a call has returned, so events are pumped before
  // each read.
  auto hinted = [&form](const char* when) {
    Pump(200);
    EXPECT_TRUE(HasState(form, "_NET_WM_STATE_SKIP_TASKBAR")) << when;
    EXPECT_TRUE(HasState(form, "_NET_WM_STATE_SKIP_PAGER")) << when;
  };
  hinted("opened");
  form.NPinDesktopClick();
  hinted("pinned");
  form.NPinDesktopClick();
  hinted("unpinned");
  form.SetStackingLayer(TStackingLayer::TopMost);
  hinted("top-most");
  form.hide();
  // Window managers remove _NET_WM_STATE from a withdrawn window, so the hints must be set anew
  // for the next show.
  Pump(100);
  form.show();
  hinted("shown again");
}

}  // namespace
}  // namespace tavolin::desktop
