// Window outline, input pass-through and stacking on a real X server (run under Xvfb
// without a window manager, so stacking requests take effect directly).

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>

#include "platform/compositing.h"
#include "platform/window_shape.h"
#include "platform/window_stacking.h"

#include <X11/Xlib.h>

namespace tavolin {
namespace {

Display* AppDisplay() { return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->display(); }

void ShowAndWait(QWidget& widget) {
  widget.show();
  QElapsedTimer clock;
  clock.start();
  while (!(widget.windowHandle() && widget.windowHandle()->isExposed()) && clock.elapsed() < 2000) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    XSync(AppDisplay(), False);
  }
  ASSERT_TRUE(widget.windowHandle()->isExposed());
}

// The top-level window that would receive a click at a screen point.
::Window WindowAt(int x, int y) {
  Display* display = AppDisplay();
  const ::Window root = DefaultRootWindow(display);
  XWarpPointer(display, 0, root, 0, 0, 0, 0, x, y);
  ::Window rootReturn = 0;
  ::Window child = 0;
  int rootX = 0, rootY = 0, winX = 0, winY = 0;
  unsigned int buttons = 0;
  XQueryPointer(display, root, &rootReturn, &child, &rootX, &rootY, &winX, &winY, &buttons);
  return child;
}

::Window Native(QWidget& widget) { return static_cast<::Window>(widget.winId()); }

class WindowShapeOnX : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    below_.setGeometry(0, 0, 200, 200);
    ShowAndWait(below_);
    skin_.setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    skin_.setGeometry(50, 50, 100, 100);
    SetWindowMask(skin_, QRegion(0, 0, 50, 100));
    ShowAndWait(skin_);
  }

  QWidget below_;
  QWidget skin_;
};

TEST_F(WindowShapeOnX, MaskDecidesWhatIsHit) {
  EXPECT_EQ(WindowAt(60, 100), Native(skin_));
  EXPECT_EQ(WindowAt(130, 100), Native(below_));
}

TEST_F(WindowShapeOnX, InputRegionLetsClicksElsewherePassThrough) {
  SetInputRegion(skin_, QRegion(0, 0, 20, 20));
  EXPECT_EQ(WindowAt(60, 60), Native(skin_));
  EXPECT_EQ(WindowAt(80, 120), Native(below_));
  ResetInputRegion(skin_);
  EXPECT_EQ(WindowAt(80, 120), Native(skin_));
}

TEST_F(WindowShapeOnX, PinnedWindowGoesBelowWithoutMovingOrHiding) {
  SetStackingLayer(skin_, TStackingLayer::Desktop);
  XSync(AppDisplay(), False);
  EXPECT_EQ(WindowAt(60, 100), Native(below_));
  XWindowAttributes attributes{};
  XGetWindowAttributes(AppDisplay(), Native(skin_), &attributes);
  EXPECT_EQ(attributes.map_state, IsViewable);
  EXPECT_EQ(QPoint(attributes.x, attributes.y), QPoint(50, 50));
  EXPECT_EQ(StackingLayer(skin_), TStackingLayer::Desktop);
}

TEST(Compositing, PlainXServerHasNoCompositingManager) { EXPECT_FALSE(IsCompositingActive()); }

}  // namespace
}  // namespace tavolin
