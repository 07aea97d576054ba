/*
 * Drives a window drag with synthetic mouse events. Start records where the mouse took hold, later
 * moves sent to the window shift it by the same distance, and a release ends the drag. An optional
 * adjust function may change a proposed rectangle before the window goes there.
 */
#include "skin/window_drag.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include "skin/edge_snap.h"

namespace tavolin {
namespace {

void SendMouse(QWidget& window, QEvent::Type type, QPoint global, Qt::MouseButtons buttons) {
  // The local point is worked out from the window's present position, because the window moves
  // between events.
  QMouseEvent event(type, QPointF(global - window.pos()), QPointF(global), Qt::LeftButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(&window, &event);
}

class WindowDragTest : public testing::Test {
 protected:
  void SetUp() override {
    window_.setWindowFlags(Qt::FramelessWindowHint);
    window_.setGeometry(50, 50, 100, 80);
    window_.show();
  }
  QWidget window_;
  // Declared after window_, to which it is bound, so it is built later and destroyed first.
  TWindowDrag drag_{window_};
};

// The offscreen platform has no window manager to move windows, so these exercise the
// window's own move.
TEST_F(WindowDragTest, WindowFollowsTheMouseUntilRelease) {
  drag_.Start({100, 100});
  SendMouse(window_, QEvent::MouseMove, {130, 90}, Qt::LeftButton);
  // The mouse went 30 right and 10 up from (100, 100), so the window goes from (50, 50) to (80,
  // 40).
  EXPECT_EQ(window_.pos(), QPoint(80, 40));
  SendMouse(window_, QEvent::MouseButtonRelease, {130, 90}, Qt::NoButton);
  EXPECT_FALSE(drag_.Active());
  SendMouse(window_, QEvent::MouseMove, {200, 200}, Qt::NoButton);
  EXPECT_EQ(window_.pos(), QPoint(80, 40));
}

TEST_F(WindowDragTest, ProposedPositionsAreAdjusted) {
  drag_.adjust = [](const QRect& proposed) { return SnapToEdges(proposed, QRect(0, 0, 800, 600)); };
  drag_.Start({100, 100});
  SendMouse(window_, QEvent::MouseMove, {56, 300}, Qt::LeftButton);
  // The proposed place is x = 50 + 56 - 100 = 6 and y = 50 + 300 - 100 = 250. 6 is close enough to
  // the left edge to snap to 0; 250 is near no edge and stays.
  EXPECT_EQ(window_.pos(), QPoint(0, 250));
  EXPECT_EQ(window_.size(), QSize(100, 80));
}

}  // namespace
}  // namespace tavolin
