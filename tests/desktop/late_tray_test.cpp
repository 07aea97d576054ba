// A tray host that starts after Tavolin takes over the shell's menu from the skin windows.

#include <QAction>
#include <QDir>
#include <QSystemTrayIcon>

#include "app/main_form.h"
#include "app/menu_captions.h"
#include "desktop/desktop_fixture.h"
#include "skin/skin_menu.h"

namespace tavolin::desktop {
namespace {

// Finds the shell's entry by its caption. An entry that is absent and one that is hidden both give
// false.
bool ShellItemShown(TSkinForm& form) {
  for (QAction* action : form.Menu().actions()) {
    if (action->text() == QString::fromUtf8(captions::kApplicationTitle)) return action->isVisible();
  }
  return false;
}

// Stands in for a tray host: owns the tray selection and announces itself (freedesktop tray).
class FakeTrayHost {
 public:
  FakeTrayHost() {
    Display* display = AppDisplay();
    // A selection needs an owner window; this one is never mapped, so nothing appears on screen.
    window_ = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    const Atom selection = XInternAtom(display, "_NET_SYSTEM_TRAY_S0", False);
    // Ownership comes before the message, because clients that receive it look up the selection's
    // owner.
    XSetSelectionOwner(display, selection, window_, CurrentTime);
    XEvent manager{};
    // The MANAGER message carries the time, the selection atom and the owner window, in that
    // order, as 32-bit items.
    manager.xclient.type = ClientMessage;
    manager.xclient.window = DefaultRootWindow(display);
    manager.xclient.message_type = XInternAtom(display, "MANAGER", False);
    manager.xclient.format = 32;
    manager.xclient.data.l[0] = CurrentTime;
    manager.xclient.data.l[1] = static_cast<long>(selection);
    manager.xclient.data.l[2] = static_cast<long>(window_);
    // Reaches the clients that selected StructureNotify events on the root window, which is how
    // they wait for a tray.
    XSendEvent(display, DefaultRootWindow(display), False, StructureNotifyMask, &manager);
    XFlush(display);
  }
  // The server gives up the selection when its owner window is destroyed.
  ~FakeTrayHost() { XDestroyWindow(AppDisplay(), window_); }

 private:
  ::Window window_ = 0;
};

using LateTray = DesktopSkins;

TEST_F(LateTray, TakesOverTheShellsMenuFromTheSkinWindows) {
  // With a tray already running there would be no takeover to observe.
  ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
  QDir(dir_.path()).mkpath("skin/welcome");
  // The background climbs two folders, from skin/welcome back to where Write saves card.png.
  Write("skin/welcome/welcome.xml", "<skin><window id=\"w\" background=\"../../card.png\" left=\"40\" top=\"40\"/></skin>");
  TShellServices services = DesktopShellServices();
  services.showError = [](const std::string& message) { ADD_FAILURE() << message; };
  services.quit = [] {};
  const std::string base = dir_.path().toStdString() + "/";
  {
    TMainForm shell(TBaseDirectory{base, base + "tavolin.config"}, services);
    shell.FormCreate();
    ASSERT_EQ(shell.SkinList().size(), 1u);
    auto& form = static_cast<TSkinForm&>(shell.SkinList()[0]);
    EXPECT_TRUE(ShellItemShown(form));
    EXPECT_FALSE(form.Menu().Action(TSkinMenuItem::Through)->isEnabled());
    // Declared after the shell, so the host goes away first at the end of the block.
    FakeTrayHost tray;
    // The announcement only takes effect once Qt has handled it in its event loop.
    Pump(300);
    EXPECT_TRUE(QSystemTrayIcon::isSystemTrayAvailable());
    EXPECT_FALSE(ShellItemShown(form));
    EXPECT_TRUE(form.Menu().Action(TSkinMenuItem::Through)->isEnabled());
    shell.actExitExecute();
  }
  SetApplicationSkinList(&forms_);  // the shell's own list is gone with it
}

}  // namespace
}  // namespace tavolin::desktop
