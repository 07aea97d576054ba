/*
 * Reproduces a skin window's visible result as an image with alpha, from its composed layer or
 * from a widget grab combined with mask and opacity.
 */
#include "skin/window_snapshot.h"

#include <QPainter>

#include "skin/skin_appearance.h"
#include "skin/skin_form.h"

namespace tavolin {

QImage ShownImage(const QImage& drawn, const std::optional<QRegion>& mask, int opacity) {
  QImage shown(drawn.size(), QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, and those outside the mask are never painted.
  shown.fill(Qt::transparent);
  QPainter painter(&shown);
  if (mask) painter.setClipRegion(*mask);
  painter.setOpacity(opacity / 255.0);
  painter.drawImage(0, 0, drawn);
  painter.end();
  return shown.convertToFormat(QImage::Format_ARGB32);
}

QImage ShownImage(TSkinForm& form) {
  if (form.Appearance().LayerActive()) {
    // Without a background the composed image is empty and the window shows nothing.
    QImage layer(form.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    QPainter(&layer).drawImage(0, 0, form.Appearance().LayerImage());
    return ShownImage(layer, std::nullopt, 255);
  }
  const QImage drawn = form.grab().toImage();
  // Qt reports an unmasked widget as an empty region; used as a clip, that would hide everything.
  const std::optional<QRegion> mask = form.mask().isEmpty() ? std::nullopt : std::optional<QRegion>(form.mask());
  // Opacity 0.5 becomes 128 here and is divided by 255 again when painting.
  return ShownImage(drawn, mask, qRound(form.windowOpacity() * 255));
}

}  // namespace tavolin
