/*
 * Tests the script object of a skin's window against the TSkinForm it controls. OpenWindow opens a
 * skin with the given window attributes, keeps the form in the fixture and returns the window's
 * binding. The tests write script properties, then check the form, its FormRgn and Look, the
 * composed image, or the text elements that take their font from the window.
 */
#include <gtest/gtest.h>

#include "host_fixture.h"
#include "skin/window_snapshot.h"

namespace tavolin {
namespace {

using testing::ErrorOf;

class WindowObjectTest : public testing::HostFixture {
 public:
  scrivel::TJObject* OpenWindow(const std::string& attributes, const std::string& elements = "") {
    form = &Open("<skin><window id='w' " + attributes + "/>" + elements + "</skin>");
    return Bind("window", "w", Skin());
  }
  // Null until OpenWindow has run, so a test calls that before it looks at the form.
  TSkinForm* form = nullptr;
};

TEST_F(WindowObjectTest, PlacementAndVisibilityActOnTheWindow) {
  scrivel::TJObject* window = OpenWindow("left='10' top='20' width='30' height='40'");
  EXPECT_EQ(Number(window, "left"), 10);
  EXPECT_EQ(Number(window, "Top"), 20);  // published names ignore letter case
  Put(window, "width", 50);
  Put(window, "height", 60);
  Put(window, "left", 70);
  EXPECT_EQ(form->size(), QSize(50, 60));
  EXPECT_EQ(form->x(), 70);
  Put(window, "tooltip", "hint");
  EXPECT_EQ(form->FormRgn->toolTip(), "hint");
  EXPECT_EQ(Text(window, "tooltip"), "hint");
  // Shown first, because a form that was never shown reports isVisible as false whatever the
  // script wrote.
  form->show();
  Put(window, "visible", scrivel::TJValue::Bool(false));
  EXPECT_FALSE(form->isVisible());
  EXPECT_TRUE(Get(window, "visible").IsBool());
}

// Absurd sizes would take gigabytes; absurd positions overflow Qt's coordinates.
TEST_F(WindowObjectTest, SizesAndPositionsFromScriptsAreClamped) {
  scrivel::TJObject* window = OpenWindow("width='30' height='40'", "<text id='t' value='x'/>");
  Put(window, "height", 2147483647);
  Put(window, "width", -5);
  Put(window, "left", 2147483647);
  Put(window, "top", -2147483647);
  // The height stops at 16384 and the negative width becomes 0. Positions stop at 2^24 = 16777216
  // in either direction.
  EXPECT_EQ(form->size(), QSize(0, 16384));
  EXPECT_EQ(form->pos(), QPoint(1 << 24, -(1 << 24)));
  scrivel::TJObject* text = Bind("text", "t", Skin());
  // Elements inside the window obey the same limits, so 1000000 becomes 16384.
  Put(text, "width", 1000000);
  Put(text, "left", -2147483647);
  EXPECT_EQ(form->Labels[0].width(), 16384);
  EXPECT_EQ(form->Labels[0].x(), -(1 << 24));
}

TEST_F(WindowObjectTest, BackgroundResizesTheWindowAndKeepsTheNewPathOnFailure) {
  Picture("small.png", 4, 3);
  std::string large = Picture("large.bmp", 9, 7);
  scrivel::TJObject* window = OpenWindow("background='small.png'");
  EXPECT_EQ(form->size(), QSize(4, 3));
  // The bare file name is looked up in the skin's folder and reads back as the full path. The
  // window takes the picture's size, 9 by 7.
  Put(window, "background", "large.bmp");
  EXPECT_EQ(Text(window, "background"), large);
  EXPECT_EQ(form->size(), QSize(9, 7));
  EXPECT_EQ(form->FormRgn->BackgroundPath(), large);

  // The load fails after the path has been stored: background already names gone.png while the 9
  // by 7 picture stays in use. Only the error class before the colon is compared.
  std::string error = ErrorOf([&] { Put(window, "background", "gone.png"); });
  EXPECT_EQ(error.substr(0, error.find(':')), "EPictureError");
  EXPECT_EQ(Text(window, "background"), Skin("gone.png"));
  EXPECT_EQ(form->FormRgn->Picture().size(), QSize(9, 7));
}

TEST_F(WindowObjectTest, BackgroundOfAPerPixelAlphaWindowIsComposedAnew) {
  // Opaque blue with a transparent left column, one half-transparent pixel and one
  // green pixel that the colour list makes transparent.
  QImage soft(6, 5, QImage::Format_ARGB32);
  soft.fill(qRgba(0, 0, 255, 255));
  for (int y = 0; y < 5; ++y) soft.setPixel(0, y, qRgba(0, 0, 255, 0));
  soft.setPixel(3, 2, qRgba(0, 0, 255, 100));
  soft.setPixel(4, 4, qRgba(0, 255, 0, 255));
  ASSERT_TRUE(soft.save(QString::fromStdString(dir / "soft.png")));
  scrivel::TJObject* window =
      OpenWindow("background='" + Picture("old.png", 4, 4) + "' layermode='true' coloralpha='[#00ff00=0]'");
  // Pins down the old opaque red image first, so that the checks below can only pass on a newly
  // composed one.
  ASSERT_EQ(ShownImage(*form).pixel(0, 0), qRgba(255, 0, 0, 255));

  Put(window, "background", "soft.png");
  const QImage shown = ShownImage(*form);
  ASSERT_EQ(shown.size(), QSize(6, 5));
  EXPECT_EQ(qAlpha(shown.pixel(0, 1)), 0);
  EXPECT_EQ(qAlpha(shown.pixel(3, 2)), 100);
  // This pixel is opaque in the file, and its 0 comes from the entry '#00ff00=0' in coloralpha.
  // The alphas 0, 100 and 255 checked around it are the picture's own.
  EXPECT_EQ(qAlpha(shown.pixel(4, 4)), 0);
  EXPECT_EQ(shown.pixel(5, 0), qRgba(0, 0, 255, 255));
  EXPECT_EQ(form->FormRgn->Picture().size(), QSize(6, 5));
}

TEST_F(WindowObjectTest, TransparencyAndColourKeySwitchTheirModesOn) {
  scrivel::TJObject* window = OpenWindow("background='" + Picture("b.png", 2, 2) + "'");
  ASSERT_FALSE(form->Look.alphaBlend);
  // 255 is fully opaque, yet writing it still turns blending on: the write switches the mode, not
  // the level.
  Put(window, "transparency", 255);
  EXPECT_TRUE(form->Look.alphaBlend);
  EXPECT_EQ(Number(window, "transparency"), 255);
  // The level wraps at 256 and is not clamped: 300 - 256 = 44.
  Put(window, "transparency", 300);
  EXPECT_EQ(Number(window, "transparency"), 44);

  Put(window, "transparentColor", "#00FF00");
  EXPECT_TRUE(form->Look.colorKey);
  EXPECT_EQ(Text(window, "transparentColor"), "#00FF00");
  // A malformed colour raises an error and leaves the earlier key colour in place.
  std::string error = ErrorOf([&] { Put(window, "transparentColor", "#00ZZ00"); });
  EXPECT_EQ(error.substr(0, error.find(':')), "EConvertError");
  EXPECT_EQ(Text(window, "transparentColor"), "#00FF00");
}

TEST_F(WindowObjectTest, TextsFollowTheWindowFontUntilGivenTheirOwn) {
  scrivel::TJObject* window =
      OpenWindow("font='Sans' fontsize='9'", "<text id='follows' value='a'/><text id='own' value='b'/>");
  scrivel::TJObject* follows = Bind("text", "follows", Skin());
  scrivel::TJObject* own = Bind("text", "own", Skin());
  // Writing a single font property detaches this text from the window font as a whole. Only the
  // style is set here, yet the later changes of face, size and colour pass it by, and it keeps the
  // Sans 9 it had at this moment. The write has to come before those to the window.
  Put(own, "fontStyle", "[italic]");
  Put(window, "font", "Serif");
  Put(window, "fontSize", 15);
  Put(window, "fontStyle", "[bold,underline]");
  Put(window, "fontColor", "#102030");
  EXPECT_EQ(Text(window, "font"), "Serif");
  EXPECT_EQ(Number(window, "fontSize"), 15);
  EXPECT_EQ(Text(window, "fontStyle"), "[Bold,Underline]");
  EXPECT_EQ(Text(window, "fontColor"), "#102030");

  EXPECT_EQ(Text(follows, "font"), "Serif");
  EXPECT_EQ(Number(follows, "fontSize"), 15);
  EXPECT_EQ(Text(follows, "fontStyle"), "[Bold,Underline]");
  EXPECT_EQ(Text(follows, "fontColor"), "#102030");

  EXPECT_EQ(Text(own, "font"), "Sans");
  EXPECT_EQ(Number(own, "fontSize"), 9);
  EXPECT_EQ(Text(own, "fontStyle"), "[Italic]");
  // No colour was given for this text, so it is only checked not to have taken the window's new
  // one.
  EXPECT_NE(Text(own, "fontColor"), "#102030");
}

}  // namespace
}  // namespace tavolin
