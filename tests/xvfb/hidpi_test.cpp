// A skin window on a screen with a device pixel ratio of 2 (the test runs a second time
// with QT_SCALE_FACTOR=2): drawn at twice its size, its shape and its input shape scaled
// with it, so that a skin made for 96 dpi keeps its look and its clicks on a 4K screen.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "skin/skin_form.h"
#include "x_server.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace tavolin {
namespace {

using xtest::AppDisplay;
using xtest::WindowAt;

TEST(HiDpiSkinWindow, DrawnShapedAndHitAtTwiceItsSize) {
  if (qGuiApp->devicePixelRatio() != 2.0) GTEST_SKIP() << "runs with QT_SCALE_FACTOR=2";
  QTemporaryDir dir;
  const std::string skin = xtest::WriteKeyedSkin(dir, 20, 20);
  QWidget below;
  below.setGeometry(0, 0, 300, 200);
  below.show();
  ASSERT_TRUE(xtest::Settle(below, 300));
  TSkinForm form(skin);
  form.SetStoreWriting(TStoreWriting::Never);
  form.SetStoredSettings(TStoredSettings::Ignored);
  form.LoadSkin();
  form.ShowSkin();
  ASSERT_TRUE(xtest::Settle(form, 300));
  const ::Window skinWindow = static_cast<::Window>(form.winId());
  const ::Window belowWindow = static_cast<::Window>(below.winId());
  // The window spans device pixels 40..239 across, 40..159 down; the strip 40..99 is cut.
  EXPECT_EQ(WindowAt(70, 100), belowWindow);
  EXPECT_EQ(WindowAt(110, 100), skinWindow);
  EXPECT_EQ(WindowAt(236, 156), skinWindow);
  EXPECT_EQ(WindowAt(244, 100), belowWindow);

  Display* display = AppDisplay();
  XImage* shown = XGetImage(display, DefaultRootWindow(display), 200, 60, 1, 1, AllPlanes, ZPixmap);
  ASSERT_NE(shown, nullptr);
  const unsigned long pixel = XGetPixel(shown, 0, 0);
  XDestroyImage(shown);
  XColor colour{};
  colour.pixel = pixel;
  XQueryColor(display, DefaultColormap(display, DefaultScreen(display)), &colour);
  EXPECT_NEAR(colour.blue >> 8, 200, 40) << "the background is drawn at device pixel (200, 60)";

  // Pass-through keeps only the text area: device pixels 180..229 across, 60..99 down.
  form.NThroughClick();
  XSync(display, False);
  EXPECT_EQ(WindowAt(150, 120), belowWindow);
  EXPECT_EQ(WindowAt(200, 80), skinWindow);
  EXPECT_EQ(WindowAt(236, 80), belowWindow);
  form.ClearThrough();
}

}  // namespace
}  // namespace tavolin
