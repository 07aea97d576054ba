#pragma once

#include <QRect>
#include <QRegion>

class QWidget;

namespace tavolin {

// Regions count in units of `scale` logical pixels (a skin drawn at a scale of its own).

// The logical rectangle that covers `rect` of such units (edges rounded outwards).
QRect CoveringRect(const QRect& rect, qreal scale);

// The outline of a top-level window (the X Shape bounding region on X11): pixels
// outside `region` are neither drawn nor hit. An empty region hides the whole window.
// Qt's own mask covers the region in whole logical pixels; the X shape follows it to the
// device pixel.
void SetWindowMask(QWidget& window, const QRegion& region, qreal scale = 1.0);

// Mouse input only inside `region` (the X input shape); clicks elsewhere on the window
// reach whatever lies below it. Without X11 this does nothing.
void SetInputRegion(QWidget& window, const QRegion& region, qreal scale = 1.0);

// Mouse input over the whole window outline again.
void ResetInputRegion(QWidget& window);

}  // namespace tavolin
