#include "platform/window_shape.h"

#include <QWidget>
#include <QWindow>

#include <vector>

#include "platform/x11_display.h"

#include <X11/Xlib.h>

#include <X11/extensions/shape.h>

namespace tavolin {
namespace {

// A region outside every window: Qt removes the mask for an empty one.
const QRegion kNothing(-1, -1, 1, 1);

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

}  // namespace

void SetWindowMask(QWidget& window, const QRegion& region) {
  window.setMask(region.isEmpty() ? kNothing : region);
}

void SetInputRegion(QWidget& window, const QRegion& region) {
  Display* display = x11::AppDisplay();
  if (!display) return;
  const qreal scale = window.windowHandle() ? window.windowHandle()->devicePixelRatio() : 1.0;
  std::vector<XRectangle> rects = NativeRectangles(region, scale);
  XShapeCombineRectangles(display, x11::NativeWindow(window), ShapeInput, 0, 0, rects.data(),
                          static_cast<int>(rects.size()), ShapeSet, Unsorted);
  XFlush(display);
}

void ResetInputRegion(QWidget& window) {
  Display* display = x11::AppDisplay();
  if (!display) return;
  XShapeCombineMask(display, x11::NativeWindow(window), ShapeInput, 0, 0, 0, ShapeSet);
  XFlush(display);
}

}  // namespace tavolin
