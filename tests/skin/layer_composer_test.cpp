/*
 * Follows a layered skin picture from its colour settings to the finished image. ParseColorAlpha
 * turns text into a list of colours with alpha values, BuildAlphaMask applies such a list to a
 * picture, and Premultiply scales the pixels by the mask. The later tests use TLayerComposer as a
 * whole: colour entries are added first, SetUp takes the background, and Compose lays pictures and
 * texts over it. Small images with known pixels make the expected values easy to compute by hand.
 */
#include "skin/layer_composer.h"
#include "skin/skin_values.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <string>
#include <vector>

namespace tavolin {
namespace {

struct ColorAlphaCase {
  const char* name;
  const char* text;
  TColorAlphaList expected;
};
void PrintTo(const ColorAlphaCase& c, std::ostream* os) { *os << c.name; }

class ParseColorAlphaTable : public testing::TestWithParam<ColorAlphaCase> {};

TEST_P(ParseColorAlphaTable, FindsEveryTerminatedEntry) {
  TColorAlphaList list;
  ParseColorAlpha(GetParam().text, list);
  EXPECT_EQ(list, GetParam().expected);
}

// An entry counts only once a comma or closing bracket ends it, so the last one in an unclosed
// list is dropped. Alpha keeps its low 8 bits: 300 - 256 = 44 and -1 gives 255, while "$80" is
// hexadecimal for 128. Text that is no integer gives 255.
INSTANTIATE_TEST_SUITE_P(
    Entries, ParseColorAlphaTable,
    testing::Values(
        ColorAlphaCase{"TwoEntries", "[#ff00ff=0,#ffffff=128]", {{0xFF00FF, 0}, {0xFFFFFF, 128}}},
        ColorAlphaCase{"CaseAndBlanksIgnored", "[ #FF0000 = 7 ]", {{0xFF0000, 7}}},
        ColorAlphaCase{"UnterminatedEntryIsLost", "[#ff0000=1,#00ff00=2", {{0xFF0000, 1}}},
        ColorAlphaCase{"NoBracketsNeededBeforeTerminator", "#00ff00=2]", {{0x00FF00, 2}}},
        ColorAlphaCase{"EmptyColourIsBlack", "[=9]", {{0x000000, 9}}},
        ColorAlphaCase{"AlphaNotAnIntegerIsOpaque", "[#0000ff=half]", {{0x0000FF, 255}}},
        ColorAlphaCase{"AlphaKeptModulo256", "[#0000ff=300,#0000fe=-1,#0000fd=$80]",
                       {{0x0000FF, 44}, {0x0000FE, 255}, {0x0000FD, 128}}},
        ColorAlphaCase{"NothingToFind", "[]", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ParseColorAlpha, ColourThatIsNotHexadecimalIsAnError) {
  TColorAlphaList list;
  // A bad colour throws, whereas a bad alpha value falls back to opaque.
  EXPECT_THROW(ParseColorAlpha("[#12345z=1]", list), SkinValueError);
}

TEST(ParseColorAlpha, AppendsToTheList) {
  TColorAlphaList list{{0x123456, 1}};
  // New entries go behind the existing ones; as the first match wins in the mask, earlier entries
  // take precedence.
  ParseColorAlpha("[#000000=0]", list);
  EXPECT_EQ(list, (TColorAlphaList{{0x123456, 1}, {0x000000, 0}}));
}

QImage Row(const std::vector<QRgb>& pixels, QImage::Format format = QImage::Format_RGB32) {
  QImage image(static_cast<int>(pixels.size()), 1, format);
  // In the default RGB32 format the alpha byte is ignored, so callers can pass plain 0xRRGGBB
  // values.
  for (int x = 0; x < image.width(); ++x) image.setPixel(x, 0, pixels[x]);
  return image;
}

QImage Mask(const std::vector<std::uint8_t>& alphas) {
  QImage mask(static_cast<int>(alphas.size()), 1, QImage::Format_Alpha8);
  for (int x = 0; x < mask.width(); ++x) mask.scanLine(0)[x] = alphas[x];
  return mask;
}

std::vector<std::uint8_t> Bytes(const QImage& mask) {
  // Reads the first row only and stops at the width, because Qt pads scan lines to a multiple of
  // four bytes.
  return {mask.constScanLine(0), mask.constScanLine(0) + mask.width()};
}

struct MaskCase {
  const char* name;
  bool withSource;
  TColorAlphaList list;
  std::vector<std::uint8_t> expected;
};
void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.name; }

class BuildAlphaMaskTable : public testing::TestWithParam<MaskCase> {};

TEST_P(BuildAlphaMaskTable, ListedColoursOverrideTheBase) {
  const QImage image = Row({0xFF0000, 0x000000, 0xFFFFFF});
  const QImage source = Mask({10, 20, 30});
  const MaskCase& c = GetParam();
  // Without a source mask the base is 255 for every pixel.
  EXPECT_EQ(Bytes(BuildAlphaMask(image, c.withSource ? &source : nullptr, c.list)), c.expected);
}

// The picture is red, black and white. Black is listed with 0 in the third case, so 20 becomes 0
// and its neighbours keep 10 and 30. In the last case white is listed twice and gets 1 from the
// first entry.
INSTANTIATE_TEST_SUITE_P(
    Masks, BuildAlphaMaskTable,
    testing::Values(MaskCase{"OpaqueWithoutSource", false, {}, {255, 255, 255}},
                    MaskCase{"SourceGivesTheBase", true, {}, {10, 20, 30}},
                    MaskCase{"ListedColourReplacesSource", true, {{0x000000, 0}}, {10, 0, 30}},
                    MaskCase{"FirstMatchingEntryWins", false, {{0xFFFFFF, 1}, {0xFFFFFF, 2}}, {255, 255, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExtractAlphaChannel, CopiesTheAlphaBytes) {
  const QImage picture = Row({0x00FF0000, 0x80112233, 0xFF445566}, QImage::Format_ARGB32);
  EXPECT_EQ(Bytes(ExtractAlphaChannel(picture)), (std::vector<std::uint8_t>{0, 0x80, 0xFF}));
}

TEST(Premultiply, ScalesEveryChannelByTheMaskAlpha) {
  // Each channel becomes value * alpha / 255, rounded: 200 * 128 / 255 is about 100.4, giving 100.
  // Alpha 0 clears the colour as well, and 255 changes nothing.
  const QImage result = Premultiply(Row({qRgb(200, 100, 50), qRgb(200, 100, 50), qRgb(255, 255, 255)}), Mask({128, 0, 255}));
  ASSERT_EQ(result.format(), QImage::Format_ARGB32_Premultiplied);
  // Reads the stored values directly, since QImage::pixel would convert them back to unscaled
  // colours.
  const QRgb* pixels = reinterpret_cast<const QRgb*>(result.constScanLine(0));
  EXPECT_EQ(pixels[0], qRgba(100, 50, 25, 128));
  EXPECT_EQ(pixels[1], qRgba(0, 0, 0, 0));
  EXPECT_EQ(pixels[2], qRgba(255, 255, 255, 255));
}

// Returns the stored, premultiplied value, and is meant for images with 32 bits per pixel only.
QRgb PixelAt(const QImage& image, int x, int y) { return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x]; }

QImage SoftBackground() {
  // Left column half transparent, the rest opaque; one pure black pixel at (1, 0).
  QImage background(3, 2, QImage::Format_ARGB32);
  background.fill(qRgba(0, 0, 255, 255));
  background.setPixel(0, 0, qRgba(255, 0, 0, 128));
  background.setPixel(0, 1, qRgba(255, 0, 0, 128));
  background.setPixel(1, 0, qRgba(0, 0, 0, 255));
  return background;
}

TEST(TLayerComposer, KeepsThePicturesOwnAlpha) {
  TLayerComposer composer;
  composer.SetUp(SoftBackground());
  const QImage& shown = composer.Compose({}, {}, Qt::LeftToRight);
  // Full red at alpha 128 is stored as 128, because the composed image is premultiplied.
  EXPECT_EQ(PixelAt(shown, 0, 0), qRgba(128, 0, 0, 128));
  EXPECT_EQ(PixelAt(shown, 1, 0), qRgba(0, 0, 0, 255));
  EXPECT_EQ(PixelAt(shown, 2, 1), qRgba(0, 0, 255, 255));
}

TEST(TLayerComposer, ColourListTurnsBlackTransparentOverThePicturesAlpha) {
  TLayerComposer composer;
  composer.AddColorAlpha("[#000000=0]");
  composer.SetUp(SoftBackground());
  // Black at (1, 0) is opaque in the picture but listed with 0, so the list overrides it; the red
  // pixel is not listed and keeps its own 128.
  const QImage& shown = composer.Compose({}, {}, Qt::LeftToRight);
  EXPECT_EQ(qAlpha(PixelAt(shown, 0, 0)), 128);
  EXPECT_EQ(PixelAt(shown, 1, 0), 0u);
  EXPECT_EQ(qAlpha(PixelAt(shown, 2, 0)), 255);
}

TEST(TLayerComposer, ComposedPicturesAreMaskedByTheColourList) {
  QImage background(4, 4, QImage::Format_RGB32);
  background.fill(qRgb(255, 255, 255));
  QImage picture(2, 2, QImage::Format_RGB32);
  picture.fill(qRgb(0, 255, 0));
  TLayerComposer composer;
  composer.AddColorAlpha("[#00ff00=64]");
  composer.SetUp(background);
  // The 2x2 picture covers (2, 2) to (3, 3). Its green matches the list, so the pixel gets alpha
  // 64 and a green channel of 255 * 64 / 255 = 64; the unlisted white around it stays opaque.
  const QImage& shown = composer.Compose({{QPoint(2, 2), picture}}, {}, Qt::LeftToRight);
  EXPECT_EQ(PixelAt(shown, 3, 3), qRgba(0, 64, 0, 64));
  EXPECT_EQ(PixelAt(shown, 1, 1), qRgba(255, 255, 255, 255));
}

// Columns that hold ink of `colour` in the composed image.
std::vector<int> InkColumns(const QImage& image, QRgb colour) {
  std::vector<int> columns;
  for (int x = 0; x < image.width(); ++x) {
    for (int y = 0; y < image.height(); ++y) {
      // One pixel that differs from `colour`, the background passed by the caller, is enough to
      // list the column. Leaving the inner loop then keeps each column single and in ascending
      // order, so front and back are the outermost ones.
      if (PixelAt(image, x, y) != colour) {
        columns.push_back(x);
        break;
      }
    }
  }
  return columns;
}

TEST(TLayerComposer, TextsAreDrawnInsideTheirBoundsWithTheirAlignment) {
  QImage background(120, 30, QImage::Format_RGB32);
  background.fill(qRgb(255, 255, 255));
  TLayerComposer composer;
  composer.SetUp(background);
  QFont font;
  font.setPixelSize(12);
  // The bounds run from x = 60 up to 110. Two letters of 12 pixels take less than half of that, so
  // right-aligned ink starts at 85 or later, where left-aligned ink would start near 60.
  TLayerText text{QStringLiteral("ab"), QRect(60, 5, 50, 20), font, Qt::black, Qt::AlignRight, TTextWrap::Off};
  const std::vector<int> ink = InkColumns(composer.Compose({}, {text}, Qt::LeftToRight), qRgba(255, 255, 255, 255));
  // Stops here if nothing was drawn, since front and back need a non-empty vector.
  ASSERT_FALSE(ink.empty());
  EXPECT_GE(ink.front(), 85);
  EXPECT_LT(ink.back(), 110);
}

TEST(TLayerComposer, WithoutBackgroundShowsNothing) {
  TLayerComposer composer;
  // A null background is accepted, and composing then gives a null image instead of an empty
  // canvas.
  composer.SetUp(QImage());
  EXPECT_TRUE(composer.Compose({}, {}, Qt::LeftToRight).isNull());
}

}  // namespace
}  // namespace tavolin
