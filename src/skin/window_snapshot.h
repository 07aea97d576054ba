#pragma once

#include <QImage>
#include <QRegion>

#include <optional>

namespace tavolin {

// What a skin window shows, as one image with alpha: `drawn` is what the window paints
// (premultiplied alpha for per-pixel windows, opaque otherwise); pixels outside `mask`
// become transparent and `opacity` (0-255) scales what is left.
QImage ShownImage(const QImage& drawn, const std::optional<QRegion>& mask, int opacity);

class TSkinForm;
// What the skin window shows right now, with its shape, colour key, opacity and
// per-pixel alpha turned into alpha; the window's size.
QImage ShownImage(TSkinForm& form);

}  // namespace tavolin
