/*
 * Keeps one scale per top-level window, as a dynamic property that controls reach through
 * window(), and applies it to lengths, pictures and fonts. Several helpers treat a scale of
 * exactly 1 apart, which spares the value any rounding.
 */
#include "skin/skin_scale.h"

#include <QFontInfo>
#include <QVariant>
#include <QtMath>

#include "platform/window_shape.h"

namespace tavolin {
namespace {

constexpr const char* kScaleProperty = "tavolinSkinScale";

}  // namespace

qreal ScaleForScreen(TSkinSize size, qreal ratio) {
  return size == TSkinSize::DevicePixels && ratio > 1.0 ? 1.0 / ratio : 1.0;
}

qreal SkinScale(const QWidget& control) {
  const QVariant scale = control.window()->property(kScaleProperty);
  return scale.isValid() ? scale.toReal() : 1.0;
}

void SetSkinScale(QWidget& window, qreal scale) {
  const qreal before = SkinScale(window);
  if (before == scale) return;
  window.setProperty(kScaleProperty, scale);
  // The font already carries the old scale, so only the ratio is applied: going from 1 to 0.5
  // halves it, and going back doubles it.
  window.setFont(ScaledFont(window.font(), scale / before));
}

QRect ShownRect(const QRect& skin, qreal scale) { return CoveringRect(skin, scale); }

// At scale 0.75 a shown length of 10 is 13.33 skin pixels and gives 14.
int SkinLength(int shown, qreal scale) { return scale == 1.0 ? shown : qCeil(shown / scale); }

QSize SkinSizeOf(const QSize& shown, qreal scale) {
  return {SkinLength(shown.width(), scale), SkinLength(shown.height(), scale)};
}

QImage ShownImage(const QImage& picture, qreal scale) {
  if (scale == 1.0 || picture.isNull()) return picture;
  QImage shown = picture;
  shown.setDevicePixelRatio(1.0 / scale);
  return shown;
}

void SetSkinPointSize(QFont& font, int points, qreal scale) {
  if (scale == 1.0) {
    font.setPointSize(points);
  } else {
    font.setPointSizeF(points * scale);
  }
}

int SkinPointSize(const QFont& font, qreal scale) {
  // pointSize() is -1 for a font sized in pixels; QFontInfo then supplies the size in points.
  if (scale == 1.0) return font.pointSize() > 0 ? font.pointSize() : QFontInfo(font).pointSize();
  const qreal shown = font.pointSizeF() > 0 ? font.pointSizeF() : QFontInfo(font).pointSizeF();
  return qRound(shown / scale);
}

QFont ScaledFont(const QFont& font, qreal factor) {
  if (factor == 1.0) return font;
  QFont scaled = font;
  if (font.pixelSize() > 0) {
    // Qt refuses a pixel size of 0, so strong shrinking stops at 1.
    scaled.setPixelSize(qMax(1, qRound(font.pixelSize() * factor)));
  } else {
    scaled.setPointSizeF(font.pointSizeF() * factor);
  }
  return scaled;
}

}  // namespace tavolin
