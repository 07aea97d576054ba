/*
 * Checks that BuildRegion turns a picture into a window shape by leaving out pixels of one colour.
 * Small text drawings cover the edge cases with exact rectangles, a larger pattern is compared
 * with a region built pixel by pixel, and GIF and JPEG files cover real image loading. Area and
 * rectangle count are tested apart, since a right shape may still be split in an unexpected way.
 */
#include "skin/window_region.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace tavolin {
namespace {

constexpr QRgb kMagenta = 0xFFFF00FF;

// '.' magenta, 'm' magenta with zero alpha, 'a' blue with zero alpha, anything else white.
QImage Picture(const std::vector<std::string>& art) {
  QImage image(static_cast<int>(art[0].size()), static_cast<int>(art.size()), QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const char c = art[y][x];
      image.setPixel(x, y, c == '.' ? kMagenta : c == 'm' ? 0x00FF00FF : c == 'a' ? 0x000000FF : 0xFFFFFFFF);
    }
  }
  return image;
}

QRegion Union(const std::vector<QRect>& rects) {
  QRegion region;
  for (const QRect& rect : rects) region += rect;
  return region;
}

// The exclusive or holds the points that lie in just one of the two regions, so it is empty
// exactly when they cover the same area.
void ExpectSameArea(const QRegion& actual, const QRegion& expected) {
  EXPECT_TRUE((actual ^ expected).isEmpty()) << "actual bounds " << actual.boundingRect().x() << ","
                                             << actual.boundingRect().y() << " " << actual.boundingRect().width()
                                             << "x" << actual.boundingRect().height();
}

// The expected rectangles describe the area and may overlap; rectCount is the number of rectangles
// Qt must hold after merging.
struct RegionCase {
  const char* name;
  std::vector<std::string> art;
  std::vector<QRect> expected;
  int rectCount;
};
void PrintTo(const RegionCase& c, std::ostream* os) { *os << c.name; }

class BuildRegionTable : public testing::TestWithParam<RegionCase> {};

TEST_P(BuildRegionTable, CutsOutTheTransparentColour) {
  const RegionCase& c = GetParam();
  const QRegion region = BuildRegion(Picture(c.art), kMagenta);
  ExpectSameArea(region, Union(c.expected));
  EXPECT_EQ(region.rectCount(), c.rectCount);
}

// In EqualRowsMergeIntoOneBand rows 0 and 1 become one rectangle, the full row 2 a second and row
// 3 a third. Row 3 equals the first two but does not touch them, so it cannot join their band. In
// AlphaDoesNotDecide the see-through magenta "m" is cut and the see-through blue "a" is kept,
// because only red, green and blue are compared.
INSTANTIATE_TEST_SUITE_P(
    Runs, BuildRegionTable,
    testing::Values(
        RegionCase{"OnePixelColumnAtLeftEdge", {"#...", "#...", "#..."}, {QRect(0, 0, 1, 3)}, 1},
        RegionCase{"RunEndingAtRightEdge", {"..##"}, {QRect(2, 0, 2, 1)}, 1},
        RegionCase{"TwoRunsAboveAFullRow", {"#.#", "###"}, {QRect(0, 0, 1, 1), QRect(2, 0, 1, 1), QRect(0, 1, 3, 1)}, 3},
        RegionCase{"EqualRowsMergeIntoOneBand", {".##.", ".##.", "####", ".##."},
                   {QRect(1, 0, 2, 4), QRect(0, 2, 4, 1)}, 3},
        RegionCase{"AlphaDoesNotDecide", {"ma", "a."}, {QRect(1, 0, 1, 1), QRect(0, 1, 1, 1)}, 2},
        RegionCase{"AllTransparent", {"...", "..."}, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BuildRegion, MatchesAPixelByPixelUnion) {
  QImage image(37, 23, QImage::Format_RGB32);
  QRegion expected;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // The first part scatters single holes: (0, 0) is cut, while (1, 0) gives 7 % 5 = 2 and
      // stays. The second cuts a solid block from x 11 to 19 and from y 6 down.
      const bool cut = (x * 7 + y * 13) % 5 == 0 || (x > 10 && x < 20 && y > 5);
      // Blue is fixed at 40, so a kept pixel can never equal magenta, whose blue is 255.
      image.setPixel(x, y, cut ? kMagenta : qRgb(x * 6, y * 10, 40));
      if (!cut) expected += QRect(x, y, 1, 1);
    }
  }
  ExpectSameArea(BuildRegion(image, kMagenta), expected);
}

TEST(BuildRegion, GifMagentaPixelsAreCutOut) {
  const QImage gif(QStringLiteral(TEST_DATA_DIR "/skin/data/magenta_cut.gif"));
  ASSERT_EQ(gif.size(), QSize(6, 4));
  // Row 0 is missing from the list, so it must be cut out entirely; row 3 keeps only its two
  // corner pixels.
  const QRegion expected = Union({QRect(1, 1, 4, 1), QRect(2, 2, 2, 1), QRect(0, 3, 1, 1), QRect(5, 3, 1, 1)});
  ExpectSameArea(BuildRegion(gif, kMagenta), expected);
}

TEST(BuildRegion, JpegWithoutMagentaIsRectangular) {
  QImage source(16, 8, QImage::Format_RGB32);
  for (int y = 0; y < 8; ++y) {
    // Green is 128 throughout and magenta has none, so the small colour shifts of JPEG compression
    // cannot turn a pixel into the cut colour.
    for (int x = 0; x < 16; ++x) source.setPixel(x, y, qRgb(x * 16, 128, y * 30));
  }
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("background.jpg"));
  ASSERT_TRUE(source.save(path, "JPG"));
  const QRegion region = BuildRegion(QImage(path), kMagenta);
  EXPECT_EQ(region.rectCount(), 1);
  EXPECT_EQ(region.boundingRect(), QRect(0, 0, 16, 8));
}

}  // namespace
}  // namespace tavolin
