// Dragging skin windows with the mouse under openbox.

#include "desktop/desktop_fixture.h"

namespace tavolin::desktop {
namespace {

using SkinDrag = DesktopSkins;

// The window covers 100 by 60 pixels from (60, 200), so a pointer at (80, 220) is 20 pixels inside
// it both ways.
constexpr const char* kPlaced = "<skin><window id=\"w\" background=\"card.png\" left=\"60\" top=\"200\"/></skin>";

TEST_F(SkinDrag, TheFirstDragMovesByThePointersWay) {
  TSkinForm& form = Open(Write("placed.xml", kPlaced));
  ASSERT_EQ(ScreenPosition(form), QPoint(60, 200));
  // From press to release the pointer goes from (80, 220) to (380, 420), by 300 and 200, which
  // takes the window from (60, 200) to (360, 400).
  Xdotool({"mousemove", "80", "220", "mousedown", "1", "sleep", "0.2", "mousemove", "200", "300", "sleep", "0.1",
           "mousemove", "380", "420", "sleep", "0.2", "mouseup", "1"});
  EXPECT_EQ(ScreenPosition(form), QPoint(360, 400));
  // The second drag starts from the moved window and goes back by 100 both ways, to (260, 300).
  Xdotool({"mousemove", "380", "420", "mousedown", "1", "sleep", "0.2", "mousemove", "300", "350", "sleep", "0.1",
           "mousemove", "280", "320", "sleep", "0.2", "mouseup", "1"});
  EXPECT_EQ(ScreenPosition(form), QPoint(260, 300));
}

TEST_F(SkinDrag, AQuickClickOnABusyElementLeavesTheWindowInPlace) {
  // The press handler takes a while, so the release is already waiting when it returns.
  TSkinForm& form = Open(Write("busy.xml",
                               "<skin><window id=\"w\" background=\"card.png\" left=\"60\" top=\"200\">"
                               "<onmousedown>var t = new Date().getTime(); while (new Date().getTime() - t &lt; 300) {}"
                               "</onmousedown></window></skin>"));
  // The half second outlasts the 300 ms handler. The later moves have no button held, so a drag
  // begun by the stale press would show as a moved window.
  Xdotool({"mousemove", "80", "220", "click", "1", "sleep", "0.5", "mousemove", "300", "400", "sleep", "0.3",
           "mousemove", "320", "420"});
  EXPECT_EQ(ScreenPosition(form), QPoint(60, 200));
}

}  // namespace
}  // namespace tavolin::desktop
