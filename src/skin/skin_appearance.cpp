/*
 * Turns the background, pictures and labels of a per-pixel-alpha skin into one image, and derives
 * from it which pixels show or take the mouse. SetUpLayer creates composer_, whose presence marks
 * the mode; later changes pass through ComposeLayer, which ends in an input region when blended_
 * is set and in a window mask otherwise. Regions are kept in skin pixels, and the scale is applied
 * only when they reach the window.
 */
#include "skin/skin_appearance.h"

#include <QPainter>

#include "platform/window_shape.h"
#include "skin/control_bounds.h"
#include "skin/element_font.h"
#include "skin/qt_text.h"
#include "skin/skin_form.h"
#include "skin/skin_scale.h"
#include "skin/translucency_notice.h"
#include "skin/window_region.h"

namespace tavolin {
namespace {

// LayerRegion paints only this colour and white, so the key cannot match a pixel meant to stay.
constexpr QRgb kCut = 0xFFFF00FF;
// Without blending, pixels at least half opaque stay; with it, the mouse finds every
// pixel that is not fully transparent, as it does on layered windows elsewhere.
constexpr int kShownAlpha = 128;
constexpr int kHitAlpha = 1;

// The background as decoded, alpha included (the background control keeps it opaque).
QImage BackgroundWithAlpha(const TFormRgn& background) {
  if (!background.HasPicture()) return {};
  // A file that cannot be decoded here falls back to the control's own picture.
  QImage decoded(ToQt(background.BackgroundPath()));
  return decoded.isNull() ? background.Picture() : decoded;
}

// Drops the vertical bits: AlignRight | AlignVCenter gives AlignRight.
Qt::Alignment LabelAlignment(const QLabel& label) { return label.alignment() & Qt::AlignHorizontal_Mask; }

}  // namespace

TSkinAppearance::TSkinAppearance(TSkinForm& form) : form_(form) {}
TSkinAppearance::~TSkinAppearance() = default;

void TSkinAppearance::SetUpLayer() {
  composer_ = std::make_unique<TLayerComposer>();
  if (form_.Look.hasAlphaSource) composer_->AddColorAlpha(form_.Look.colorAlpha);
  // The composed image stands in for the background, pictures and texts; they stay
  // in place, invisible, so that the mouse still finds them.
  SetControlOpacity(*form_.FormRgn, 0);
  for (const auto& label : form_.Labels) SetControlOpacity(*label, 0);
  for (const auto& image : form_.Images) SetControlOpacity(*image, 0);
  for (const auto& memo : form_.Memos) memo->hide();
  for (const auto& web : form_.WebBrowsers) web->hide();
  // Set before the first composition, which chooses between input region and mask by it.
  blended_ = TranslucencyAvailable();
  TakeLayerBackground();
}

void TSkinAppearance::TakeLayerBackground() {
  if (!composer_) return;
  composer_->SetUp(BackgroundWithAlpha(*form_.FormRgn));
  ComposeLayer();
}

void TSkinAppearance::ComposeLayer() {
  if (!composer_) return;
  std::vector<TLayerImage> images;
  // Composed in skin pixels, like the background.
  const qreal scale = SkinScale(form_);
  for (const auto& image : form_.Images) images.push_back({SkinBounds(*image).topLeft(), image->Shown()});
  std::vector<TLayerText> texts;
  for (const auto& label : form_.Labels) {
    // Label fonts already carry the scale, so it is divided out: at scale 2, a 24 pixel font is
    // composed at 12.
    texts.push_back({label->text(), SkinBounds(*label), ScaledFont(label->font(), 1.0 / scale),
                     label->palette().color(QPalette::WindowText),
                     LabelAlignment(*label), label->wordWrap() ? TTextWrap::WordBreak : TTextWrap::Off});
  }
  composer_->Compose(images, texts, form_.layoutDirection());
  if (blended_) {
    hitRegion_ = LayerRegion(kHitAlpha);
    UpdateInputRegion();
  } else {
    SetWindowMask(form_, LayerRegion(kShownAlpha), scale);
  }
  form_.update();
}

// Reads the mask as one alpha byte per pixel; with a minimum of 128, alpha 127 is cut and 128
// stays.
QRegion TSkinAppearance::LayerRegion(int minimumAlpha) const {
  const QImage& mask = composer_->Mask();
  QImage visible(mask.size(), QImage::Format_RGB32);
  for (int y = 0; y < mask.height(); ++y) {
    const uchar* alpha = mask.constScanLine(y);
    QRgb* out = reinterpret_cast<QRgb*>(visible.scanLine(y));
    for (int x = 0; x < mask.width(); ++x) out[x] = alpha[x] >= minimumAlpha ? 0xFFFFFFFF : kCut;
  }
  return BuildRegion(visible, kCut);
}

void TSkinAppearance::PaintLayer(QPainter& painter) const {
  // Source replaces the window's pixels, alpha included, instead of blending over what was there.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(0, 0, ShownImage(blended_ ? composer_->Presented() : composer_->Colour(), SkinScale(form_)));
}

QImage TSkinAppearance::LayerImage() const { return composer_ ? composer_->Presented() : QImage(); }

// inputRegion_ stays, so the next UpdateInputRegion still notices the old shape and resets it.
void TSkinAppearance::ClearLayer() {
  composer_.reset();
  hitRegion_.reset();
}

void TSkinAppearance::UpdateInputRegion() {
  // No value means the whole window takes input; an empty region, as when pass-through finds no
  // visible pane, means none of it does.
  std::optional<QRegion> wanted = hitRegion_;
  if (form_.Through()) {
    QRegion keep;
    for (const auto& memo : form_.Memos) {
      if (memo->isVisible()) keep += SkinBounds(*memo);
    }
    for (const auto& web : form_.WebBrowsers) {
      if (web->isVisible()) keep += SkinBounds(*web);
    }
    wanted = keep;
  }
  // Repaints during pass-through lead here repeatedly, so an unchanged region ends the work early.
  if (wanted == inputRegion_) return;
  inputRegion_ = wanted;
  if (wanted) {
    SetInputRegion(form_, *wanted, SkinScale(form_));
  } else {
    ResetInputRegion(form_);
  }
}

void TSkinAppearance::CompositingChanged(bool active) {
  if (composer_) {
    blended_ = active;
    if (active) {
      // The mask from unblended mode would otherwise keep cutting the blended image.
      form_.clearMask();
    } else {
      hitRegion_.reset();
    }
    ComposeLayer();
    // ComposeLayer updates the input region only when blended, so the switch to a mask needs this
    // call.
    UpdateInputRegion();
  }
  if (!active) CheckTranslucency();
}

void TSkinAppearance::CheckTranslucency() {
  if (form_.Look.layerMode || (form_.Look.alphaBlend && form_.Look.alphaBlendValue < 255)) TranslucencyAvailable();
}

}  // namespace tavolin
