/*
 * Checks the picture of a window as it appears on screen, after an optional mask and an overall
 * opacity have been applied to what was drawn.
 */
#include "skin/window_snapshot.h"

#include <gtest/gtest.h>

namespace tavolin {
namespace {

TEST(ShownImage, MaskCutsAndOpacityScales) {
  QImage drawn(4, 1, QImage::Format_RGB32);
  drawn.fill(qRgb(200, 100, 0));
  const QImage shown = ShownImage(drawn, QRegion(1, 0, 2, 1), 255);
  // Pixels outside the mask lose their colour too, not only their alpha.
  EXPECT_EQ(shown.pixel(0, 0), 0u);
  EXPECT_EQ(shown.pixel(1, 0), qRgba(200, 100, 0, 255));
  EXPECT_EQ(shown.pixel(3, 0), 0u);
  const QImage faded = ShownImage(drawn, std::nullopt, 127);
  EXPECT_NEAR(qAlpha(faded.pixel(0, 0)), 127, 1);
  // The colour stays near 200 and only alpha drops; 2 allows for rounding.
  EXPECT_NEAR(qRed(faded.pixel(0, 0)), 200, 2);
}

TEST(ShownImage, KeepsPerPixelAlpha) {
  QImage drawn(1, 1, QImage::Format_ARGB32_Premultiplied);
  // This format stores colour already multiplied by alpha, so 50 at alpha 128 stands for 50 * 255
  // / 128, about 100, which the result must show.
  drawn.setPixel(0, 0, qRgba(50, 25, 0, 128));
  const QRgb shown = ShownImage(drawn, std::nullopt, 255).pixel(0, 0);
  EXPECT_EQ(qAlpha(shown), 128);
  EXPECT_NEAR(qRed(shown), 100, 1);
  EXPECT_NEAR(qGreen(shown), 50, 1);
}

}  // namespace
}  // namespace tavolin
