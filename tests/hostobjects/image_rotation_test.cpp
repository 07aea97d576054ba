#include "hostobjects/image_rotation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavolin {
namespace {

// A picture whose pixels are told apart by their red value: 1, 2, 3 … in reading order;
// 0 marks black (uncovered).
QImage labelled(int width, int height) {
  QImage image(width, height, QImage::Format_RGB888);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(1 + y * width + x, 7, 9));
  return image;
}

std::vector<std::vector<int>> labels(const QImage& image) {
  std::vector<std::vector<int>> rows(image.height());
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      QRgb pixel = image.pixel(x, y);
      rows[y].push_back(pixel == qRgb(0, 0, 0) ? 0 : qRed(pixel));
    }
  return rows;
}

TEST(ImageRotation, RightAngleTables) {
  struct Case {
    int width, height, degrees;
    std::vector<std::vector<int>> expected;
  };
  const Case cases[] = {
      {4, 2, 0, {{1, 2, 3, 4}, {5, 6, 7, 8}}},
      // The middle turns clockwise, the strips left and right are uncovered.
      {4, 2, 90, {{0, 6, 2, 0}, {0, 7, 3, 0}}},
      {4, 2, 180, {{8, 7, 6, 5}, {4, 3, 2, 1}}},
      {2, 4, 90, {{0, 0}, {5, 3}, {6, 4}, {0, 0}}},
      // Odd sides turn about a point half a pixel before their middle.
      {3, 3, 90, {{4, 1, 0}, {5, 2, 0}, {6, 3, 0}}},
      {3, 3, -90, {{2, 5, 8}, {1, 4, 7}, {0, 0, 0}}},
  };
  for (const auto& c : cases) {
    QImage rotated = rotateImage(labelled(c.width, c.height), c.degrees);
    EXPECT_EQ(rotated.size(), QSize(c.width, c.height));
    EXPECT_EQ(rotated.format(), QImage::Format_RGB888);
    EXPECT_EQ(labels(rotated), c.expected) << c.width << "x" << c.height << " " << c.degrees;
  }
}

TEST(ImageRotation, EquivalentAnglesGiveTheSamePixels) {
  struct Case {
    int a, b;
  };
  const QImage source = labelled(5, 3);
  for (auto c : {Case{0, 360}, Case{-90, 270}, Case{90, -270}, Case{45, 405}, Case{180, -180}})
    EXPECT_EQ(rotateImage(source, c.a), rotateImage(source, c.b)) << c.a << " vs " << c.b;
  EXPECT_EQ(rotateImage(source, 0), source);
}

// At 45 degrees some doubled source offsets come out even and negative, where truncating
// and flooring division part ways.
TEST(ImageRotation, DivisionTruncatesTowardZero) {
  const QImage rotated = rotateImage(labelled(4, 4), 45);
  const auto rows = labels(rotated);
  // (0, 0): u = -4, v = 0 gives source (0, 2); flooring would leave it black.
  EXPECT_EQ(rows[0][0], 1 + 2 * 4 + 0);
  // (1, 2): u = 0, v = 1 gives source (2, 2); flooring would give (1, 2).
  EXPECT_EQ(rows[2][1], 1 + 2 * 4 + 2);
}

TEST(ImageRotation, AlphaIsDroppedAndEmptyStaysEmpty) {
  QImage translucent(2, 2, QImage::Format_ARGB32);
  translucent.fill(qRgba(10, 20, 30, 40));
  QImage rotated = rotateImage(translucent, 0);
  EXPECT_EQ(rotated.format(), QImage::Format_RGB888);
  EXPECT_EQ(rotated.pixel(1, 1), qRgb(10, 20, 30));
  EXPECT_TRUE(rotateImage(QImage(), 90).isNull());
}

}  // namespace
}  // namespace tavolin
