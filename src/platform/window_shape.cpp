/*
 * Scales regions and applies them to a window, as a Qt mask and as X Shape rectangles in device
 * pixels. The Qt mask is rounded outwards to whole logical pixels, and the X outline then refines
 * it. Input regions go to X alone.
 */
#include "platform/window_shape.h"

#include <QWidget>
#include <QtMath>
#include <QWindow>

#include <vector>

#include "platform/x11_display.h"

#include <X11/Xlib.h>

#include <X11/extensions/shape.h>

namespace tavolin {
namespace {

// A region outside every window: Qt removes the mask for an empty one.
const QRegion kNothing(-1, -1, 1, 1);

// Rounds edges rather than sizes, so that adjoining rectangles still meet. `right()` is the last
// pixel inside, hence the +1 before scaling and the -1 after. At scale 1.5, x 1 with width 3
// becomes x 2 with width 4, and a neighbour starting at 4 starts at 6.
std::vector<XRectangle> NativeRectangles(const QRegion& region, qreal scale) {
  std::vector<XRectangle> rects;
  rects.reserve(static_cast<std::size_t>(region.rectCount()));
  for (const QRect& rect : region) {
    const QRect scaled(QPoint(qRound(rect.left() * scale), qRound(rect.top() * scale)),
                       QPoint(qRound((rect.right() + 1) * scale) - 1, qRound((rect.bottom() + 1) * scale) - 1));
    rects.push_back({static_cast<short>(scaled.x()), static_cast<short>(scaled.y()),
                     static_cast<unsigned short>(scaled.width()), static_cast<unsigned short>(scaled.height())});
  }
  return rects;
}

qreal DevicePixelRatio(const QWidget& window) {
  return window.windowHandle() ? window.windowHandle()->devicePixelRatio() : 1.0;
}

// Replaces the previous shape of that kind. An empty region sends no rectangles, which leaves an
// empty shape: as input shape, the window then takes no clicks.
void SetShape(QWidget& window, int kind, const QRegion& region, qreal scale) {
  Display* display = x11::AppDisplay();
  if (!display) return;
  std::vector<XRectangle> rects = NativeRectangles(region, scale * DevicePixelRatio(window));
  XShapeCombineRectangles(display, x11::NativeWindow(window), kind, 0, 0, rects.data(), static_cast<int>(rects.size()),
                          ShapeSet, Unsorted);
  XFlush(display);
}

}  // namespace

QRect CoveringRect(const QRect& rect, qreal scale) {
  if (scale == 1.0) return rect;
  // At scale 1.5, x 1 with width 3 covers 1.5 to 6, giving x 1 with width 5.
  const QPoint topLeft(qFloor(rect.x() * scale), qFloor(rect.y() * scale));
  const QPoint end(qCeil((rect.x() + rect.width()) * scale), qCeil((rect.y() + rect.height()) * scale));
  return {topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y())};
}

void SetWindowMask(QWidget& window, const QRegion& region, qreal scale) {
  QRegion covering;
  for (const QRect& rect : region) covering += CoveringRect(rect, scale);
  window.setMask(region.isEmpty() ? kNothing : covering);
  // The same connection carries Qt's request first, so this one wins.
  if (scale != 1.0 && !region.isEmpty() && window.testAttribute(Qt::WA_WState_Created)) {
    SetShape(window, ShapeBounding, region, scale);
  }
}

void SetInputRegion(QWidget& window, const QRegion& region, qreal scale) { SetShape(window, ShapeInput, region, scale); }

void ResetInputRegion(QWidget& window) {
  Display* display = x11::AppDisplay();
  if (!display) return;
  // A mask of 0 (None) removes the input shape altogether, unlike an empty one, which would block
  // all input.
  XShapeCombineMask(display, x11::NativeWindow(window), ShapeInput, 0, 0, 0, ShapeSet);
  XFlush(display);
}

}  // namespace tavolin
