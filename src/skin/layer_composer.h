#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tavolin {

// One entry of a `coloralpha` list: pixels of exactly this colour get this alpha.
struct TColorAlpha {
  QRgb color;  // 0x00RRGGBB
  std::uint8_t alpha;
  bool operator==(const TColorAlpha&) const = default;
};
using TColorAlphaList = std::vector<TColorAlpha>;

// Appends the entries of a `coloralpha` text such as "[#ff00ff=0,#ffffff=128]".
// An entry counts only when "," or "]" follows it; an empty colour is black and an
// alpha that is not an integer is 255. Throws SkinValueError for a colour that is not
// hexadecimal.
void ParseColorAlpha(std::string_view text, TColorAlphaList& list);

// An 8-bit mask (Format_Alpha8) holding the alpha channel of `picture`.
QImage ExtractAlphaChannel(const QImage& picture);

// An 8-bit mask of `image`'s size: the alpha of `alphaSource` at each pixel (255 without
// one), replaced by the first list entry whose colour equals the pixel's colour.
QImage BuildAlphaMask(const QImage& image, const QImage* alphaSource, const TColorAlphaList& list);

// The colour image with `mask` as its alpha, premultiplied as the window shows it.
QImage Premultiply(const QImage& colour, const QImage& mask);

enum class TTextWrap { Off, WordBreak };

// What the composed window shows of a picture element: its current picture at its
// position, whatever its visibility, opacity, stretching and size.
struct TLayerImage {
  QPoint position;
  QImage picture;
};

// A text element as it is drawn into the composed window image.
struct TLayerText {
  QString text;
  QRect bounds;
  QFont font;
  QColor color;
  Qt::Alignment alignment = Qt::AlignLeft;
  TTextWrap wrap = TTextWrap::Off;
};

// The per-pixel-alpha content of a skin window: a colour image and an alpha mask of
// the background's size, recomposed from the background, pictures and texts.
class TLayerComposer {
 public:
  // A `coloralpha` value: creates the alpha source and extends the colour list.
  void AddColorAlpha(std::string_view text);

  // Takes the background and builds the initial mask from it and the colour list.
  void SetUp(const QImage& background);

  // Redraws the window image and returns it premultiplied.
  const QImage& Compose(const std::vector<TLayerImage>& images, const std::vector<TLayerText>& texts,
                        Qt::LayoutDirection direction);

  const QImage& Presented() const { return presented_; }
  // The composed colours without alpha, for displays that cannot blend.
  const QImage& Colour() const { return colour_; }
  const QImage& Mask() const { return mask_; }
  const TColorAlphaList& ColorAlphaList() const { return colorAlpha_; }

 private:
  TColorAlphaList colorAlpha_;
  // Present once `coloralpha` was given; holds the background's own alpha when the
  // background has an alpha channel and is null otherwise.
  std::optional<QImage> alphaSource_;
  QImage background_;
  QImage colour_;
  QImage mask_;
  QImage presented_;
};

}  // namespace tavolin
