/*
 * Drives the script's image object and checks both what the script reads back and the state of the
 * image element behind it. Each test opens a skin with one image through OpenImage, writes
 * properties with Put and reads them with Number or Text. The tests separate values that can drift
 * apart: picture size and control size, the path and the picture shown, the source and its rotated
 * display.
 */
#include <gtest/gtest.h>

#include "host_fixture.h"
#include "hostobjects/image_object.h"

namespace tavolin {
namespace {

using testing::ErrorOf;
using testing::writeFile;

class ImageObjectTest : public testing::HostFixture {
 public:
  TImageObject* OpenImage(const std::string& attributes) {
    Open("<skin><image id='i' " + attributes + "/></skin>");
    return static_cast<TImageObject*>(Bind("image", "i", Skin()));
  }
  // A PNG whose tRNS chunk makes green transparent.
  std::string KeyedPng(const std::string& name) {
    QImage picture(3, 3, QImage::Format_Indexed8);
    picture.setColorTable({qRgb(0, 255, 0), qRgba(0, 0, 255, 255)});
    // Every pixel is blue; green exists only as entry 0 of the colour table, so the key colour
    // must come from the table and not from a pixel.
    picture.fill(1);
    picture.setColor(0, qRgba(0, 255, 0, 0));
    picture.save(QString::fromStdString(dir / name));
    return dir / name;
  }
  // Keeps the error name before the colon, so tests do not depend on the message. An empty string,
  // meaning no error, stays empty.
  static std::string Kind(const std::string& error) { return error.substr(0, error.find(':')); }
};

TEST_F(ImageObjectTest, NewPictureReportsItsSizeWhileTheControlKeepsItsOwn) {
  Picture("a.png", 4, 3);
  std::string b = Picture("b.jpg", 10, 6);
  TImageObject* image = OpenImage("src='a.png'");
  EXPECT_EQ(Number(image, "width"), 4);
  Put(image, "src", "b.jpg");
  EXPECT_EQ(Text(image, "src"), b);
  EXPECT_EQ(Number(image, "imageWidth"), 10);
  EXPECT_EQ(Number(image, "imageHeight"), 6);
  // The control took its size from the first picture, 4x3, and does not grow to the 10x6 of the
  // new one.
  EXPECT_EQ(Number(image, "width"), 4);
  EXPECT_EQ(Number(image, "height"), 3);
  Put(image, "imageWidth", 99);  // read-only: nothing changes
  EXPECT_EQ(Number(image, "imageWidth"), 10);
}

TEST_F(ImageObjectTest, PngTransparencyCarriesOverToLaterPictures) {
  KeyedPng("keyed.png");
  Picture("plain.jpg", 3, 3, Qt::white);
  TImageObject* image = OpenImage("src='keyed.png'");
  EXPECT_TRUE(image->Element()->Transparent());
  EXPECT_EQ(Text(image, "transparentColor"), "#00FF00");
  // A JPEG carries no transparency of its own, so the green key still set afterwards is left from
  // the PNG.
  Put(image, "src", "plain.jpg");
  EXPECT_TRUE(image->Element()->Transparent());
  EXPECT_EQ(Text(image, "transparentColor"), "#00FF00");
}

TEST_F(ImageObjectTest, PictureErrorsKeepTheShownPicture) {
  Picture("a.png", 4, 3);
  writeFile(dir / "broken.png", "not a picture");
  writeFile(dir / "odd.txt", "text");
  TImageObject* image = OpenImage("src='a.png'");
  // The three cases are an absent file, a PNG name with unreadable content, and a file type that
  // is not a picture.
  for (const char* name : {"missing.png", "broken.png", "odd.txt"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Kind(ErrorOf([&] { Put(image, "src", name); })), "EPictureError");
    // The path moves to the failed file although the old picture stays, so src and imageWidth
    // describe different files here.
    EXPECT_EQ(Text(image, "src"), Skin(name));
    EXPECT_EQ(image->Element()->PicturePath(), Skin(name));
    EXPECT_EQ(Number(image, "imageWidth"), 4);
  }
}

TEST_F(ImageObjectTest, RotationStartsFromTheSourceAndKeysTheUncoveredCorners) {
  QImage source(4, 2, QImage::Format_RGB32);
  // All white, so no source pixel can match the black key that rotation sets for the uncovered
  // area.
  source.fill(Qt::white);
  source.save(QString::fromStdString(dir / "wide.png"));
  TImageObject* image = OpenImage("src='wide.png'");
  Put(image, "rotation", 90);
  EXPECT_EQ(Number(image, "rotation"), 90);
  EXPECT_EQ(image->Element()->Displayed().size(), QSize(4, 2));
  EXPECT_TRUE(image->Element()->Transparent());
  EXPECT_EQ(Text(image, "transparentColor"), "#000000");
  QImage shown = image->Element()->Shown();  // what the window and the per-pixel image draw
  // Turning 4x2 by 90 degrees within the same frame leaves the outer columns uncovered: x = 0 is
  // transparent, while x = 1 still shows white.
  EXPECT_EQ(qAlpha(shown.pixel(0, 1)), 0);
  EXPECT_EQ(shown.pixel(1, 1), qRgb(255, 255, 255));
  // A full turn gives back every source pixel, which would fail if it started from the 90-degree
  // result, whose ends were cut off.
  Put(image, "rotation", 360);
  EXPECT_EQ(image->Element()->Displayed().convertToFormat(QImage::Format_RGB32), source);
  Put(image, "src", "wide.png");
  EXPECT_EQ(Number(image, "rotation"), 360);  // a new picture shows unrotated
}

TEST_F(ImageObjectTest, AlphaStretchAndColourWrites) {
  TImageObject* image = OpenImage("src='" + Picture("a.png", 2, 2) + "'");
  Put(image, "transparency", -1);
  // Only the low eight bits are kept: -1 becomes 255, and 300 becomes 300 - 256 = 44.
  EXPECT_EQ(Number(image, "transparency"), 255);
  Put(image, "transparency", 300);
  EXPECT_EQ(Number(image, "transparency"), 44);
  Put(image, "stretch", scrivel::TJValue::Bool(true));
  EXPECT_TRUE(image->Element()->Stretch());
  Put(image, "transparentColor", "#0000FF");
  // Blue is the high byte of the stored colour, so "#0000FF" becomes 0xFF0000. The failed write
  // below must leave this value in place.
  EXPECT_EQ(image->Element()->TransparentColor(), 0xFF0000u);
  EXPECT_EQ(Kind(ErrorOf([&] { Put(image, "transparentColor", "blue!!"); })), "EConvertError");
  EXPECT_EQ(image->Element()->TransparentColor(), 0xFF0000u);
}

}  // namespace
}  // namespace tavolin
