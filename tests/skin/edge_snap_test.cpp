/*
 * Checks the two functions that place a skin window: SnapToEdges pulls a rectangle onto a nearby
 * edge of the work area, and KeepOnScreens moves one back until enough of it is visible. Both are
 * plain functions from rectangles to a rectangle, so each is tested by a table of cases, and in
 * both the size must stay the same.
 */
#include "skin/edge_snap.h"

#include <gtest/gtest.h>

namespace tavolin {
namespace {

struct SnapCase {
  const char* name;
  QRect proposed;
  QRect workArea;
  QPoint expected;
};
// googletest prints a case through this overload, and the suite below also uses the output as the
// test's name, so names are limited to letters, digits and underscores.
void PrintTo(const SnapCase& c, std::ostream* os) { *os << c.name; }

class SnapToEdgesTable : public testing::TestWithParam<SnapCase> {};

TEST_P(SnapToEdgesTable, AlignsNearEdgesKeepingTheSize) {
  const SnapCase& c = GetParam();
  const QRect snapped = SnapToEdges(c.proposed, c.workArea);
  EXPECT_EQ(snapped.topLeft(), c.expected);
  EXPECT_EQ(snapped.size(), c.proposed.size());
}

const QRect kScreen(0, 0, 800, 600);
// The area covers y from 30 up to 570, so its top and bottom differ from those of the screen.
const QRect kBelowTopPanel(0, 30, 800, 540);

// A gap of 10 pixels still snaps and 11 does not, on either side of the edge. RightEdge ends at
// 695 + 100 = 795, so x becomes 700; BottomPastTheWorkArea ends at 575, 5 beyond 570, so y becomes
// 520. FullWidthEndsRightAligned is near both sides, and the right one decides: 800 - 795 = 5.
INSTANTIATE_TEST_SUITE_P(
    Edges, SnapToEdgesTable,
    testing::Values(SnapCase{"LeftInside", QRect(10, 200, 100, 50), kScreen, {0, 200}},
                    SnapCase{"LeftOutside", QRect(-10, 200, 100, 50), kScreen, {0, 200}},
                    SnapCase{"LeftTooFar", QRect(11, 200, 100, 50), kScreen, {11, 200}},
                    SnapCase{"Top", QRect(300, 7, 100, 50), kScreen, {300, 0}},
                    SnapCase{"RightEdge", QRect(695, 200, 100, 50), kScreen, {700, 200}},
                    SnapCase{"BottomPastTheWorkArea", QRect(300, 525, 100, 50), kBelowTopPanel, {300, 520}},
                    SnapCase{"TopOfWorkAreaBelowPanel", QRect(300, 25, 100, 50), kBelowTopPanel, {300, 30}},
                    SnapCase{"CornerBoth", QRect(-4, 596, 100, 10), kScreen, {0, 590}},
                    SnapCase{"FullWidthEndsRightAligned", QRect(5, 200, 795, 50), kScreen, {5, 200}},
                    SnapCase{"MiddleUntouched", QRect(300, 200, 100, 50), kScreen, {300, 200}}),
    testing::PrintToStringParamName());

// Two screens side by side, the right one lower and smaller, as a layout may change to.
const QRect kLeftScreen(0, 0, 800, 600);
// Spans x 800 to 1440 and y 100 to 580, which leaves a gap above it beside the left screen.
const QRect kRightScreen(800, 100, 640, 480);

struct KeepCase {
  const char* name;
  QRect window;
  std::vector<QRect> screens;
  QPoint expected;
};
void PrintTo(const KeepCase& c, std::ostream* os) { *os << c.name; }

class KeepOnScreensTable : public testing::TestWithParam<KeepCase> {};

TEST_P(KeepOnScreensTable, LeavesEnoughOfTheWindowToGrab) {
  const KeepCase& c = GetParam();
  const QRect kept = KeepOnScreens(c.window, c.screens);
  EXPECT_EQ(kept.topLeft(), c.expected);
  EXPECT_EQ(kept.size(), c.window.size());
}

// At least 16 pixels must stay on a screen in each direction: the smallest x for a width of 100 is
// 16 - 100 = -84, the largest is 800 - 16 = 784. A window of 8 pixels must show completely. In the
// gap case, moving down to 100 - 50 + 16 = 66 is shorter than moving left to 784. Without screens
// the window stays where it is.
INSTANTIATE_TEST_SUITE_P(
    Screens, KeepOnScreensTable,
    testing::Values(KeepCase{"AlreadyShown", QRect(100, 100, 100, 50), {kLeftScreen}, {100, 100}},
                    KeepCase{"SixteenPixelsAreEnough", QRect(-84, 584, 100, 50), {kLeftScreen}, {-84, 584}},
                    KeepCase{"PastTheLeftEdge", QRect(-95, 200, 100, 50), {kLeftScreen}, {-84, 200}},
                    KeepCase{"PastTheBottom", QRect(300, 700, 100, 50), {kLeftScreen}, {300, 584}},
                    KeepCase{"FarAboveAndRight", QRect(2000, -400, 100, 50), {kLeftScreen}, {784, -34}},
                    KeepCase{"SmallerThanTheMargin", QRect(-30, 10, 8, 8), {kLeftScreen}, {0, 10}},
                    KeepCase{"OnAScreenThatIsGone", QRect(1500, 300, 100, 50), {kLeftScreen}, {784, 300}},
                    KeepCase{"NearestOfTwoScreens", QRect(1500, 300, 100, 50), {kLeftScreen, kRightScreen}, {1424, 300}},
                    KeepCase{"InTheGapAboveTheLowerScreen", QRect(1000, 0, 100, 50), {kLeftScreen, kRightScreen},
                             {1000, 66}},
                    KeepCase{"NoScreen", QRect(-500, -500, 10, 10), {}, {-500, -500}}));

}  // namespace
}  // namespace tavolin
