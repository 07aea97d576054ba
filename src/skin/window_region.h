#pragma once

#include <QImage>
#include <QRegion>
#include <QRgb>

namespace tavolin {

// The window shape cut from a background picture: every pixel whose colour (alpha
// ignored) differs from `transparent` belongs to the region. Rows with identical runs
// are merged into one band, which keeps the region small for typical skins.
QRegion BuildRegion(const QImage& picture, QRgb transparent);

}  // namespace tavolin
