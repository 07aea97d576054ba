#include "skin/window_drag.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace tavolin {

TWindowDrag::TWindowDrag(QWidget& window) : QObject(&window), window_(window) {}

void TWindowDrag::Start(QPoint globalPress) {
  if (!adjust && window_.windowHandle() && window_.windowHandle()->startSystemMove()) return;
  grabOffset_ = globalPress - window_.pos();
  active_ = true;
  window_.installEventFilter(this);
  window_.grabMouse();
}

bool TWindowDrag::eventFilter(QObject* watched, QEvent* event) {
  if (!active_ || watched != &window_) return false;
  if (event->type() == QEvent::MouseMove) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (!mouse->buttons().testFlag(Qt::LeftButton)) {
      Finish();
      return false;
    }
    QRect proposed(mouse->globalPosition().toPoint() - grabOffset_, window_.size());
    if (adjust) proposed = adjust(proposed);
    window_.move(proposed.topLeft());
    return true;
  }
  if (event->type() == QEvent::MouseButtonRelease) {
    Finish();
    return true;
  }
  return false;
}

void TWindowDrag::Finish() {
  active_ = false;
  window_.releaseMouse();
  window_.removeEventFilter(this);
}

}  // namespace tavolin
