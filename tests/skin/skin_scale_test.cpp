/*
 * Checks how sizes written in a skin turn into sizes on the screen and back. The scale is stored
 * on a window and its child controls take it from there, so the tests set it before they place or
 * measure a child. Bounds and font sizes set through the skin functions must read back exactly,
 * even where the widget itself holds a rounded value.
 */
#include "skin/skin_scale.h"

#include <gtest/gtest.h>

#include "skin/control_bounds.h"

namespace tavolin {
namespace {

struct ShownCase {
  const char* name;
  qreal scale;
  QRect skin;
  QRect shown;
};
void PrintTo(const ShownCase& c, std::ostream* os) { *os << c.name; }

class ShownRectTable : public testing::TestWithParam<ShownCase> {};

TEST_P(ShownRectTable, CoversTheSkinRectangle) { EXPECT_EQ(ShownRect(GetParam().skin, GetParam().scale), GetParam().shown); }

// Left and top round down, right and bottom round up, and the size follows from the edges. In
// half_odd the left edge 3 becomes 1.5 and so 1, and the right edge 3 + 101 = 104 becomes 52,
// which gives a width of 51. In negative, -3 becomes -1.5 and so -2, while the right edge 1
// becomes 0.5 and so 1: width 3.
INSTANTIATE_TEST_SUITE_P(
    Scales, ShownRectTable,
    testing::Values(ShownCase{"unscaled", 1.0, QRect(3, 5, 101, 7), QRect(3, 5, 101, 7)},
                    ShownCase{"half_even", 0.5, QRect(30, 0, 70, 60), QRect(15, 0, 35, 30)},
                    // Odd edges round outwards: the picture is never clipped.
                    ShownCase{"half_odd", 0.5, QRect(3, 5, 101, 7), QRect(1, 2, 51, 4)},
                    ShownCase{"two_thirds", 2.0 / 3.0, QRect(0, 0, 100, 61), QRect(0, 0, 67, 41)},
                    ShownCase{"negative", 0.5, QRect(-3, -4, 4, 4), QRect(-2, -2, 3, 2)}),
    [](const testing::TestParamInfo<ShownCase>& info) { return std::string(info.param.name); });

TEST(ScaleForScreen, OnlyDevicePixelsOnADenseScreenShrink) {
  EXPECT_EQ(ScaleForScreen(TSkinSize::Enlarged, 2.0), 1.0);
  EXPECT_EQ(ScaleForScreen(TSkinSize::DevicePixels, 2.0), 0.5);
  EXPECT_EQ(ScaleForScreen(TSkinSize::DevicePixels, 1.0), 1.0);
  // A ratio below 1 must not enlarge the skin: 1 / 0.75 would be above 1, but the scale stays at
  // 1.
  EXPECT_EQ(ScaleForScreen(TSkinSize::DevicePixels, 0.75), 1.0);
}

// Scripts step elements one pixel at a time: a half-size window cannot show every step,
// but each one must read back as written, or the animation stalls.
TEST(SkinBounds, ReadBackAsWrittenAtHalfScale) {
  QWidget window;
  SetSkinScale(window, 0.5);
  QWidget child(&window);
  for (int left = 0; left < 6; ++left) {
    SetControlLeft(child, left);
    EXPECT_EQ(SkinBounds(child).x(), left);
    // Integer division gives the shown places 0, 0, 1, 1, 2, 2, so two neighbouring steps may
    // share one pixel.
    EXPECT_EQ(child.x(), left / 2);
  }
  ResizeControl(child, {21, 11});
  SetControlTop(child, 35);
  EXPECT_EQ(SkinBounds(child), QRect(5, 35, 21, 11));
  // Left is still 5 from the last loop step. 5 halves to 2.5 and so 2, the right edge 26 to 13,
  // hence width 11; top 35 becomes 17 and bottom 46 becomes 23, hence height 6.
  EXPECT_EQ(child.geometry(), QRect(2, 17, 11, 6));

  // The window's place is its screen position, unscaled; its size is scaled.
  ResizeControl(window, {101, 61});
  SetControlLeft(window, 41);
  EXPECT_EQ(window.size(), QSize(51, 31));
  EXPECT_EQ(window.x(), 41);
  EXPECT_EQ(SkinBounds(window), QRect(41, window.y(), 101, 61));
}

TEST(SkinBounds, UnscaledControlsKeepNoCopy) {
  QWidget window;
  QWidget child(&window);
  MoveControl(child, {7, 9});
  // This bypasses ResizeControl, so a remembered size would now be out of date; at scale 1 the
  // bounds must come from the widget itself.
  child.resize(30, 40);  // as Qt itself may resize it
  EXPECT_EQ(SkinBounds(child), QRect(7, 9, 30, 40));
}

TEST(SkinPointSize, ReadsBackWhatWasSetAtEveryScale) {
  for (const qreal scale : {1.0, 0.5, 2.0 / 3.0}) {
    for (int points = 1; points <= 40; ++points) {
      QFont font;
      SetSkinPointSize(font, points, scale);
      EXPECT_NEAR(font.pointSizeF(), points * scale, 1e-9);
      // The font holds a fraction, such as 7 * 2/3 = 4.67 points, yet the whole number 7 must come
      // back.
      EXPECT_EQ(SkinPointSize(font, scale), points) << scale;
    }
  }
}

TEST(SetSkinScale, ScalesTheWindowFontAndBackAgain) {
  QWidget window;
  QFont font;
  font.setPixelSize(12);
  window.setFont(font);
  SetSkinScale(window, 0.5);
  EXPECT_EQ(window.font().pixelSize(), 6);
  EXPECT_EQ(SkinScale(window), 0.5);
  QWidget child(&window);
  EXPECT_EQ(SkinScale(child), 0.5) << "a control has its window's scale";
  // Going back to 1.0 must undo the earlier halving, not multiply the already scaled 6 pixels by
  // 1.
  SetSkinScale(window, 1.0);
  EXPECT_EQ(window.font().pixelSize(), 12);
}

}  // namespace
}  // namespace tavolin
