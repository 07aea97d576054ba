#include "skin/window_snapshot.h"

#include <QPainter>

namespace tavolin {

QImage ShownImage(const QImage& drawn, const std::optional<QRegion>& mask, int opacity) {
  QImage shown(drawn.size(), QImage::Format_ARGB32_Premultiplied);
  shown.fill(Qt::transparent);
  QPainter painter(&shown);
  if (mask) painter.setClipRegion(*mask);
  painter.setOpacity(opacity / 255.0);
  painter.drawImage(0, 0, drawn);
  painter.end();
  return shown.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace tavolin
