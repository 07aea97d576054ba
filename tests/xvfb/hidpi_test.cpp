// A skin window on a screen with a device pixel ratio of 2 (the test runs a second time
// with QT_SCALE_FACTOR=2): drawn at twice its size, its shape and its input shape scaled
// with it, so that a skin made for 96 dpi keeps its look and its clicks on a 4K screen.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QWindow>

#include <fstream>

#include "skin/skin_form.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace tavolin {
namespace {

Display* AppDisplay() { return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->display(); }

void Settle(QWidget& widget) {
  QElapsedTimer clock;
  clock.start();
  do {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    XSync(AppDisplay(), False);
  } while ((!(widget.windowHandle() && widget.windowHandle()->isExposed()) || clock.elapsed() < 300) &&
           clock.elapsed() < 2000);
  ASSERT_TRUE(widget.windowHandle()->isExposed());
}

// In device pixels, as the X server sees them.
::Window WindowAt(int x, int y) {
  Display* display = AppDisplay();
  const ::Window root = DefaultRootWindow(display);
  XWarpPointer(display, 0, root, 0, 0, 0, 0, x, y);
  ::Window rootReturn = 0, child = 0;
  int rootX = 0, rootY = 0, winX = 0, winY = 0;
  unsigned int buttons = 0;
  XQueryPointer(display, root, &rootReturn, &child, &rootX, &rootY, &winX, &winY, &buttons);
  return child;
}

TEST(HiDpiSkinWindow, DrawnShapedAndHitAtTwiceItsSize) {
  if (qGuiApp->devicePixelRatio() != 2.0) GTEST_SKIP() << "runs with QT_SCALE_FACTOR=2";
  QTemporaryDir dir;
  // 100 x 60, the left 30 columns magenta: cut out of the window.
  QImage picture(100, 60, QImage::Format_RGB32);
  picture.fill(qRgb(30, 90, 200));
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 30; ++x) picture.setPixel(x, y, qRgb(255, 0, 255));
  }
  ASSERT_TRUE(picture.save(dir.filePath("back.png")));
  const std::string skin = dir.filePath("s.xml").toStdString();
  std::ofstream(skin) << "<skin><window background=\"back.png\" left=\"20\" top=\"20\"/>"
                         "<textarea id=\"m\" left=\"70\" top=\"10\" width=\"25\" height=\"20\"/></skin>";
  QWidget below;
  below.setGeometry(0, 0, 300, 200);
  below.show();
  Settle(below);
  TSkinForm form(skin);
  form.SetStoreWriting(TStoreWriting::Never);
  form.SetStoredSettings(TStoredSettings::Ignored);
  form.LoadSkin();
  form.ShowSkin();
  Settle(form);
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
