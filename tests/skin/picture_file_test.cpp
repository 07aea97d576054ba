#include "skin/picture_file.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cstdint>
#include <string>

#include "skin/form_rgn.h"
#include "skin/skin_values.h"
#include "skin/window_region.h"

namespace tavolin {
namespace {

constexpr QRgb kGreen = 0xFF00FF00;
constexpr QRgb kRed = 0xFFFF0000;

std::uint32_t crc32(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (unsigned char byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
  }
  return ~crc;
}

std::string bigEndian(std::uint32_t value) {
  std::string out;
  for (int shift : {24, 16, 8, 0}) out += static_cast<char>((value >> shift) & 0xFF);
  return out;
}

// A two-pixel 24-bit PNG, green then red, whose tRNS chunk makes green transparent: Qt
// writes the plain RGB file, the chunk goes in right after IHDR (8 + 25 bytes).
QByteArray rgbPngWithGreenKey() {
  QImage image(2, 1, QImage::Format_RGB32);
  image.setPixel(0, 0, kGreen);
  image.setPixel(1, 0, kRed);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  const std::string body = "tRNS" + std::string("\0\0\0\xFF\0\0", 6);
  const std::string chunk = bigEndian(6) + body + bigEndian(crc32(body));
  png.insert(33, QByteArray(chunk.data(), static_cast<int>(chunk.size())));
  return png;
}

// The same two pixels as a palette PNG whose green entry is fully transparent.
QByteArray palettePngWithGreenKey() {
  QImage image(2, 1, QImage::Format_Indexed8);
  image.setColorTable({qRgba(0, 255, 0, 0), kRed});
  image.setPixel(0, 0, 0);
  image.setPixel(1, 0, 1);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return png;
}

class PictureFileTest : public ::testing::TestWithParam<QByteArray (*)()> {
 protected:
  std::string Write(const QByteArray& bytes) {
    const QString path = dir_.filePath("keyed.png");
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    return path.toStdString();
  }
  QTemporaryDir dir_;
};

// The tRNS colour stays that colour in the opaque picture, so the window region cuts it out.
TEST_P(PictureFileTest, TransparentColourIsCutOutOfTheBackground) {
  const std::string path = Write(GetParam()());
  TPicture picture = LoadPictureFile(path);
  EXPECT_TRUE(picture.png.any);
  EXPECT_EQ(ToQColor(picture.png.colour).rgb(), kGreen);
  EXPECT_EQ(picture.image.pixel(0, 0), kGreen);
  EXPECT_EQ(picture.image.pixel(1, 0), kRed);

  QWidget window;
  TFormRgn background(&window);
  background.LoadBackground(path);
  const QRegion region = BuildRegion(background.Picture(), ToQColor(background.RegionColor()).rgb());
  EXPECT_FALSE(region.contains(QPoint(0, 0)));
  EXPECT_TRUE(region.contains(QPoint(1, 0)));
}

INSTANTIATE_TEST_SUITE_P(Keyed, PictureFileTest, ::testing::Values(&rgbPngWithGreenKey, &palettePngWithGreenKey),
                         [](const auto& info) { return info.index == 0 ? "Rgb" : "Palette"; });

// A picture with an alpha channel and no tRNS chunk keeps black as its transparent colour.
TEST(PictureFile, AlphaWithoutTrnsLeavesTransparentPixelsBlack) {
  QTemporaryDir dir;
  QImage image(2, 1, QImage::Format_ARGB32);
  image.setPixel(0, 0, qRgba(0, 255, 0, 0));
  image.setPixel(1, 0, kRed);
  const QString path = dir.filePath("alpha.png");
  ASSERT_TRUE(image.save(path));
  TPicture picture = LoadPictureFile(path.toStdString());
  EXPECT_TRUE(picture.png.any);
  EXPECT_EQ(picture.png.colour, 0u);
  EXPECT_EQ(picture.image.pixel(0, 0), 0xFF000000);
  EXPECT_EQ(picture.image.pixel(1, 0), kRed);
}

}  // namespace
}  // namespace tavolin
