/*
 * Builds the premultiplied image of a window from a background, pictures and texts, keeping the
 * alpha mask apart from the colours. SetUp() stores the background and a first mask. Compose()
 * draws over a fresh copy and, when there is an alpha source, rebuilds the mask from the composed
 * colours before Premultiply() joins the two. AddColorAlpha() comes before SetUp(), because
 * SetUp() fills the alpha source that it creates.
 */
#include "skin/layer_composer.h"

#include <QPainter>

#include <array>
#include <string>

#include "script/stdlib/regex_matcher.h"
#include "skin/skin_values.h"

namespace tavolin {
namespace {

constexpr QRgb kColourBits = 0x00FFFFFF;

// Products c * a / 255, rounded, for every channel value c and alpha a.
class ProductTable {
 public:
  ProductTable() {
    for (int a = 0; a < 256; ++a) {
      // Adding 127 rounds to the nearest value: c = 3 at a = 128 gives (384 + 127) / 255 = 2,
      // where plain division would give 1.
      for (int c = 0; c < 256; ++c) table_[a][c] = static_cast<std::uint8_t>((c * a + 127) / 255);
    }
  }
  const std::array<std::uint8_t, 256>& ForAlpha(int alpha) const { return table_[alpha]; }

 private:
  std::array<std::array<std::uint8_t, 256>, 256> table_;
};

const ProductTable& Products() {
  // Built on the first call and shared from then on, so that the 65536 divisions are done once.
  static const ProductTable table;
  return table;
}

std::string LowerWithoutBlanks(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (char c : text) {
    if (c == ' ') continue;
    result += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return result;
}

std::uint8_t EntryAlpha(std::string_view text) {
  try {
    // Only the low byte counts: a parsed 256 becomes 0.
    return static_cast<std::uint8_t>(ParseSkinInteger(text) & 0xFF);
  } catch (const SkinValueError&) {
    return 255;
  }
}

QImage AsRgb32(const QImage& image) {
  return image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
}

// The picture's colour channels as an opaque image, without premultiplying them.
QImage OpaqueCopy(const QImage& picture) {
  QImage copy = picture.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < copy.height(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(copy.scanLine(y));
    for (int x = 0; x < copy.width(); ++x) row[x] |= 0xFF000000;
  }
  // Only the format label changes. The loop has already set the alpha byte to 0xFF, as RGB32
  // expects.
  copy.reinterpretAsFormat(QImage::Format_RGB32);
  return copy;
}

int TextFlags(const TLayerText& text) {
  // Vertical alignment bits are dropped, so text starts at the top of its bounds.
  int flags = Qt::TextExpandTabs | static_cast<int>(text.alignment & Qt::AlignHorizontal_Mask);
  if (text.wrap == TTextWrap::WordBreak) flags |= Qt::TextWordWrap;
  return flags;
}

}  // namespace

void ParseColorAlpha(std::string_view text, TColorAlphaList& list) {
  // A match consumes its closing comma. In "[#ff00ff=0,#ffffff=128]" the second search therefore
  // starts right at "#ffffff", which is why the opening character is optional.
  static const scrivel::RegexMatcher entry("[,\\[]?(.*?)=(.*?)[,\\]]", scrivel::RegexFlags::None);
  const std::string subject = LowerWithoutBlanks(text);
  scrivel::RegexMatch match;
  // Every match is at least "=" and its terminator, so each search moves on.
  for (std::size_t from = 0; entry.search(subject, from, match); from = match.end()) {
    const std::string_view colour = match.text(subject, 1);
    list.push_back({colour.empty() ? QRgb{0} : (ToQColor(WebColorToColor(colour)).rgb() & kColourBits), EntryAlpha(match.text(subject, 2))});
  }
}

QImage ExtractAlphaChannel(const QImage& picture) {
  return picture.convertToFormat(QImage::Format_ARGB32).convertToFormat(QImage::Format_Alpha8);
}

QImage BuildAlphaMask(const QImage& image, const QImage* alphaSource, const TColorAlphaList& list) {
  const QImage pixels = AsRgb32(image);
  QImage mask(pixels.size(), QImage::Format_Alpha8);
  // A source of another size is ignored, and pixels then start from 255.
  const bool sourced = alphaSource != nullptr && alphaSource->size() == pixels.size();
  for (int y = 0; y < pixels.height(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
    std::uint8_t* out = mask.scanLine(y);
    const std::uint8_t* base = sourced ? alphaSource->constScanLine(y) : nullptr;
    for (int x = 0; x < pixels.width(); ++x) {
      std::uint8_t alpha = base ? base[x] : 255;
      const QRgb colour = row[x] & kColourBits;
      for (const TColorAlpha& entry : list) {
        if (entry.color == colour) {
          alpha = entry.alpha;
          break;
        }
      }
      out[x] = alpha;
    }
  }
  return mask;
}

QImage Premultiply(const QImage& colour, const QImage& mask) {
  const QImage pixels = AsRgb32(colour);
  QImage result(pixels.size(), QImage::Format_ARGB32_Premultiplied);
  const ProductTable& products = Products();
  // A mask of another size counts as none and makes the result fully opaque.
  const bool masked = mask.size() == pixels.size();
  for (int y = 0; y < pixels.height(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
    const std::uint8_t* alphas = masked ? mask.constScanLine(y) : nullptr;
    QRgb* out = reinterpret_cast<QRgb*>(result.scanLine(y));
    for (int x = 0; x < pixels.width(); ++x) {
      const int alpha = alphas ? alphas[x] : 255;
      const auto& times = products.ForAlpha(alpha);
      const QRgb c = row[x];
      out[x] = (static_cast<QRgb>(alpha) << 24) | (static_cast<QRgb>(times[qRed(c)]) << 16) |
               (static_cast<QRgb>(times[qGreen(c)]) << 8) | times[qBlue(c)];
    }
  }
  return result;
}

void TLayerComposer::AddColorAlpha(std::string_view text) {
  // The source starts as a null image, even if the text holds no entry. Its presence alone makes
  // Compose() rebuild the mask; entries add up over several calls.
  if (!alphaSource_) alphaSource_.emplace();
  ParseColorAlpha(text, colorAlpha_);
}

void TLayerComposer::SetUp(const QImage& background) {
  background_ = OpaqueCopy(background);
  const bool ownAlpha = background.hasAlphaChannel();
  // Without an alpha channel the source becomes null again, which Compose() treats as 255
  // everywhere before the list applies.
  if (alphaSource_) *alphaSource_ = ownAlpha ? ExtractAlphaChannel(background) : QImage();
  if (ownAlpha && !alphaSource_) {
    // Compose() leaves this mask alone, so pictures and texts show only as far as the background's
    // own alpha lets them.
    mask_ = ExtractAlphaChannel(background);
  } else {
    // alphaSource_ is dereferenced only with ownAlpha set, and in this branch that means it has a
    // value.
    mask_ = BuildAlphaMask(background_, ownAlpha ? &*alphaSource_ : nullptr, colorAlpha_);
  }
}

const QImage& TLayerComposer::Compose(const std::vector<TLayerImage>& images, const std::vector<TLayerText>& texts,
                                      Qt::LayoutDirection direction) {
  // Starting from the bare background keeps anything drawn by the previous call out of the new
  // image.
  colour_ = background_.copy();
  if (!colour_.isNull()) {
    QPainter painter(&colour_);
    painter.setLayoutDirection(direction);
    for (const TLayerImage& image : images) painter.drawImage(image.position, image.picture);
    painter.setBackgroundMode(Qt::TransparentMode);
    for (const TLayerText& text : texts) {
      painter.setFont(text.font);
      painter.setPen(text.color);
      painter.drawText(text.bounds, TextFlags(text), text.text);
    }
  }
  if (alphaSource_) {
    const QImage* source = alphaSource_->isNull() ? nullptr : &*alphaSource_;
    // The list is matched against composed pixels, so a picture or text pixel in a listed colour
    // takes that entry's alpha too.
    mask_ = BuildAlphaMask(colour_, source, colorAlpha_);
  }
  presented_ = Premultiply(colour_, mask_);
  return presented_;
}

}  // namespace tavolin
