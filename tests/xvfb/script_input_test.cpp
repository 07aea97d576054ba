// The Keyboard, Mouse and Clipboard script objects on a real X server, through the Qt
// host services with the X11 input state: the pointer is moved and keys and buttons are
// pressed with xdotool (the XTEST extension), as a user would.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include <cstdlib>
#include <string>

#include "platform/x11_input_state.h"
#include "script/core/scrivel.h"
#include "script/gui/qt_host_services.h"

#include <X11/Xlib.h>

namespace tavolin {
namespace {

// Drives the X server or the Qt clipboard from outside, then runs a short script and compares what
// it printed with the state just set up. SetUp insists on the xcb platform and connects the host
// services to the system's input state. Each test sends its scripts through the one host object.
class ScriptInputOnX : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    host_.SetInput(&x11::SystemInputState());
  }

  // Every call builds a new engine, so no script variables carry over between calls. Compile and
  // runtime errors fail the test, and the printed pieces are joined into the returned string.
  std::string Run(const std::string& source) {
    scrivel::TScrivel scrivel(&host_);
    std::string out;
    scrivel.OnStdout = [&](scrivel::TJBaseScrivel&, const std::string& t) { out += t; };
    EXPECT_TRUE(scrivel.Compile(source));
    scrivel.Run();
    EXPECT_EQ(scrivel.LastError(), "");
    return out;
  }

  // True only for exit status zero. A shell that can't find the program returns another status,
  // which the tests use to skip.
  static bool Xdotool(const std::string& arguments) { return std::system(("xdotool " + arguments).c_str()) == 0; }

  scrivel::gui::TQtHostServices host_{"test", scrivel::gui::Console::Yes};
};

TEST_F(ScriptInputOnX, MouseFollowsThePointerAndItsButtons) {
  Display* display = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->display();
  XWarpPointer(display, 0, DefaultRootWindow(display), 0, 0, 0, 0, 123, 45);
  // Waits until the server has handled the warp, so the script reads the new position.
  XSync(display, False);
  EXPECT_EQ(Run("print(Mouse.x, ',', Mouse.y, ' ', Mouse.lbutton, Mouse.rbutton);"), "123,45 falsefalse");
  if (!Xdotool("mousedown 3")) GTEST_SKIP() << "xdotool is missing";
  // X button 3 is the right button, which has virtual key number 2, while number 1 is the left.
  // print adds no separators, so the five results run together.
  EXPECT_EQ(Run("print(Mouse.lbutton, Mouse.mbutton, Mouse.rbutton, Keyboard.isDown(2), Keyboard.isDown(1));"),
            "falsefalsetruetruefalse");
  // The press is held by the server, not by the test, and would otherwise still be down for later
  // tests.
  Xdotool("mouseup 3");
}

TEST_F(ScriptInputOnX, KeyboardReadsTheKeyMapByVirtualKeyNumbers) {
  EXPECT_EQ(Run("print(Keyboard.shift, Keyboard.ctrl, Keyboard.isDown('A'));"), "falsefalsefalse");
  if (!Xdotool("keydown shift keydown a keydown F5")) GTEST_SKIP() << "xdotool is missing";
  // 16 is either shift key, 0xA0 the left and 0xA1 the right. The plain shift pressed here is the
  // left one, so 0xA1 stays false. 0x74 is F5.
  EXPECT_EQ(Run("print(Keyboard.shift, Keyboard.ctrl, Keyboard.alt, ' ', Keyboard.isDown(16), Keyboard.isDown(0xA0),\n"
                "Keyboard.isDown(0xA1), ' ', Keyboard.isDown('A'), Keyboard.isDown('B'), Keyboard.isDown(0x74));"),
            "truefalsefalse truetruefalse truefalsetrue");
  Xdotool("keyup F5 keyup a keyup shift");
  EXPECT_EQ(Run("print(Keyboard.shift, Keyboard.isDown(65));"), "falsefalse");
}

TEST_F(ScriptInputOnX, ClipboardTextGoesBothWaysAndAPictureIsNoText) {
  EXPECT_EQ(Run("Clipboard.asText = 'from the script'; print(Clipboard.hasText());"), "true");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "from the script");
  QGuiApplication::clipboard()->setText(QString::fromUtf8("日本語"));
  // escape shows the text as Shift_JIS bytes, two for each of the three characters: 93 FA, 96 7B,
  // 8C EA.
  EXPECT_EQ(Run("print(escape(Clipboard.asText));"), "%93%FA%96%7B%8C%EA");
  QImage picture(4, 4, QImage::Format_RGB32);
  picture.fill(Qt::red);
  // Setting an image replaces the whole clipboard content, so the earlier text is gone too.
  QGuiApplication::clipboard()->setImage(picture);
  EXPECT_EQ(Run("print('[', Clipboard.asText, ']', Clipboard.hasText());"), "[]false");
}

}  // namespace
}  // namespace tavolin
