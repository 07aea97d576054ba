#pragma once

#include <QRegion>

class QWidget;

namespace tavolin {

// The outline of a top-level window (the X Shape bounding region on X11): pixels
// outside `region` are neither drawn nor hit. An empty region hides the whole window.
void SetWindowMask(QWidget& window, const QRegion& region);

// Mouse input only inside `region` (the X input shape); clicks elsewhere on the window
// reach whatever lies below it. Without X11 this does nothing.
void SetInputRegion(QWidget& window, const QRegion& region);

// Mouse input over the whole window outline again.
void ResetInputRegion(QWidget& window);

}  // namespace tavolin
