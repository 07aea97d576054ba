// Window outline, input pass-through and stacking on a real X server (run under Xvfb
// without a window manager, so stacking requests take effect directly).

#include <gtest/gtest.h>

#include <QWidget>

#include "platform/compositing.h"
#include "platform/window_shape.h"
#include "platform/window_stacking.h"
#include "x_server.h"

#include <X11/Xlib.h>

namespace tavolin {
namespace {

using xtest::AppDisplay;
using xtest::WindowAt;

// Puts a masked frameless window over a plain one, changes its outline, input region or stacking,
// and asks the X server which window lies under chosen points. Each window must be exposed before
// the next step, since hit results mean nothing until it is on screen.
void ShowAndWait(QWidget& widget) {
  widget.show();
  ASSERT_TRUE(xtest::Settle(widget));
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
    // Keeps the left half of the window: screen columns 50 to 99 of its 50 to 149.
    SetWindowMask(skin_, QRegion(0, 0, 50, 100));
    ShowAndWait(skin_);
  }

  QWidget below_;
  QWidget skin_;
};

TEST_F(WindowShapeOnX, MaskDecidesWhatIsHit) {
  EXPECT_EQ(WindowAt(60, 100), Native(skin_));
  // Inside the window's rectangle but right of the mask.
  EXPECT_EQ(WindowAt(130, 100), Native(below_));
}

TEST_F(WindowShapeOnX, InputRegionLetsClicksElsewherePassThrough) {
  // Regions use window coordinates, so this one covers screen points 50 to 69 both ways. (80, 120)
  // lies outside it though still within the mask.
  SetInputRegion(skin_, QRegion(0, 0, 20, 20));
  EXPECT_EQ(WindowAt(60, 60), Native(skin_));
  EXPECT_EQ(WindowAt(80, 120), Native(below_));
  ResetInputRegion(skin_);
  // Clearing the input region makes the whole masked half clickable again.
  EXPECT_EQ(WindowAt(80, 120), Native(skin_));
}

TEST_F(WindowShapeOnX, PinnedWindowGoesBelowWithoutMovingOrHiding) {
  SetStackingLayer(skin_, TStackingLayer::Desktop);
  XSync(AppDisplay(), False);
  EXPECT_EQ(WindowAt(60, 100), Native(below_));
  XWindowAttributes attributes{};
  XGetWindowAttributes(AppDisplay(), Native(skin_), &attributes);
  // Still mapped at its old place, so the lost hit comes from stacking alone.
  EXPECT_EQ(attributes.map_state, IsViewable);
  EXPECT_EQ(QPoint(attributes.x, attributes.y), QPoint(50, 50));
  EXPECT_EQ(StackingLayer(skin_), TStackingLayer::Desktop);
}

TEST(Compositing, PlainXServerHasNoCompositingManager) { EXPECT_FALSE(IsCompositingActive()); }

}  // namespace
}  // namespace tavolin
