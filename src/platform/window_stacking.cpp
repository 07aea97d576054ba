#include "platform/window_stacking.h"

#include <QWidget>
#include <QWindow>


namespace tavolin {
namespace {

constexpr Qt::WindowFlags kLayerHints = Qt::WindowStaysOnTopHint | Qt::WindowStaysOnBottomHint;

Qt::WindowFlags LayerHint(TStackingLayer layer) {
  switch (layer) {
    case TStackingLayer::TopMost: return Qt::WindowStaysOnTopHint;
    case TStackingLayer::Desktop: return Qt::WindowStaysOnBottomHint;
    case TStackingLayer::Normal: break;
  }
  return {};
}

}  // namespace

void SetStackingLayer(QWidget& window, TStackingLayer layer) {
  const Qt::WindowFlags flags = (window.windowFlags() & ~kLayerHints) | LayerHint(layer);
  // QWidget::setWindowFlags would hide and possibly recreate the window, losing its
  // shape; telling the native window directly keeps it where it is.
  window.overrideWindowFlags(flags);
  if (QWindow* handle = window.windowHandle()) handle->setFlags(flags);
  // Without a window manager the hints mean nothing; restack the window ourselves.
  if (layer == TStackingLayer::Desktop) {
    window.lower();
  } else if (layer == TStackingLayer::TopMost) {
    window.raise();
  }
}

TStackingLayer StackingLayer(const QWidget& window) {
  const Qt::WindowFlags flags = window.windowFlags();
  if (flags.testFlag(Qt::WindowStaysOnTopHint)) return TStackingLayer::TopMost;
  if (flags.testFlag(Qt::WindowStaysOnBottomHint)) return TStackingLayer::Desktop;
  return TStackingLayer::Normal;
}

}  // namespace tavolin
