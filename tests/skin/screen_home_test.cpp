/*
 * Checks where a window goes when the set of screens changes. The table tests PlaceOnScreens as a
 * plain function from stored place, size, home screen and screen list to the place shown. The
 * fixture then drives TScreenHome on a real widget: Restore gives it the stored place, Follow
 * hands it the present screens, and Position and Screen tell what would be stored.
 */
#include "skin/screen_home.h"

#include <gtest/gtest.h>

#include <QWidget>


namespace tavolin {
namespace {

// Two screens side by side, a panel at the top of the left one.
const std::vector<TScreenArea> kTwoScreens{
    {"LEFT", QRect(0, 0, 1920, 1080), QRect(0, 30, 1920, 1050)},
    {"RIGHT", QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 1024)},
};
// Copied from the list above, so it must stay below it: globals of one source file are initialised
// in the order they are written.
const std::vector<TScreenArea> kLeftOnly{kTwoScreens[0]};

struct PlaceCase {
  const char* name;
  QPoint stored;
  QSize size;
  std::string home;
  std::vector<TScreenArea> screens;
  QPoint shown;
};

class PlaceOnScreensTable : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceOnScreensTable, KeepsOrMovesTheWindow) {
  const PlaceCase& c = GetParam();
  EXPECT_EQ(PlaceOnScreens(c.stored, c.size, c.home, c.screens), c.shown);
}

// With only the left screen a 200 by 100 window lands at x = 1920 - 200 = 1720, and the panel
// pushes y from 0 to 30. From y = 2000 it comes up to 30 + 1050 - 100 = 980. A window too large to
// fit gets the usable area's top left corner, and an empty screen list changes nothing. The case
// names become test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Screens, PlaceOnScreensTable,
    ::testing::Values(
        PlaceCase{"HomeScreenThere", {2500, 500}, {200, 100}, "RIGHT", kTwoScreens, {2500, 500}},
        PlaceCase{"HomeScreenGoneMovesToTheNearest", {2500, 500}, {200, 100}, "RIGHT", kLeftOnly, {1720, 500}},
        PlaceCase{"StaysOutOfThePanel", {2500, 0}, {200, 100}, "RIGHT", kLeftOnly, {1720, 30}},
        PlaceCase{"NoNameButOnAScreen", {100, 100}, {200, 100}, "", kTwoScreens, {100, 100}},
        PlaceCase{"NoNameAndOffEveryScreen", {-900, 2000}, {200, 100}, "", kTwoScreens, {0, 980}},
        PlaceCase{"LargerThanTheScreenShowsItsCorner", {3000, 100}, {2500, 1200}, "GONE", kLeftOnly, {0, 30}},
        PlaceCase{"NoScreensAtAll", {2500, 500}, {200, 100}, "RIGHT", {}, {2500, 500}}),
    [](const auto& info) { return std::string(info.param.name); });

class ScreenHomeTest : public ::testing::Test {
 protected:
  ScreenHomeTest() {
    window.resize(200, 100);
    home = new TScreenHome(window);
  }
  QWidget window;
  TScreenHome* home;
};

TEST_F(ScreenHomeTest, LeavesAGoneScreenAndComesBack) {
  home->Restore({2500, 500}, "RIGHT");
  home->Follow(kTwoScreens);
  EXPECT_EQ(window.pos(), QPoint(2500, 500));
  home->Follow(kLeftOnly);
  EXPECT_EQ(window.pos(), QPoint(1720, 500));
  EXPECT_TRUE(home->Displaced());
  // What is stored meanwhile is the place on the screen that is gone.
  EXPECT_EQ(home->Position(), QPoint(2500, 500));
  EXPECT_EQ(home->Screen(), "RIGHT");
  home->Follow(kTwoScreens);
  EXPECT_EQ(window.pos(), QPoint(2500, 500));
  EXPECT_FALSE(home->Displaced());
}

TEST_F(ScreenHomeTest, AMoveByAnyoneElseIsTheNewHome) {
  // Qt holds back the move event of a hidden widget until it is shown, so the window must be
  // visible for the move below to be noticed at once.
  window.show();
  home->Restore({2500, 500}, "RIGHT");
  home->Follow(kLeftOnly);
  window.move(300, 400);  // the user drags it while its screen is away
  EXPECT_EQ(home->Position(), QPoint(300, 400));
  EXPECT_FALSE(home->Displaced());
  // The return of RIGHT must not pull the window back to 2500, 500, because the move has replaced
  // that home.
  home->Follow(kTwoScreens);
  EXPECT_EQ(window.pos(), QPoint(300, 400));
}

}  // namespace
}  // namespace tavolin
