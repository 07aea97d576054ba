#include "skin/window_drag.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include "platform/window_move.h"

namespace tavolin {

TWindowDrag::TWindowDrag(QWidget& window) : QObject(&window), window_(window) {}

void TWindowDrag::Start(QPoint globalPress) {
  // A quick click (a tap, or a press handler that took a while) has already let go: a
  // move started now would follow the pointer with no button held.
  // Its release event still waits in the queue and ends the click as usual.
  if (!platform::LeftButtonHeld()) return;
  active_ = true;
  systemMove_ = !adjust && platform::StartWindowMove(window_, globalPress);
  if (systemMove_) {
    qApp->installEventFilter(this);
    return;
  }
  grabOffset_ = globalPress - window_.pos();
  window_.installEventFilter(this);
  window_.grabMouse();
}

bool TWindowDrag::SystemMoveOver(QObject* watched, QEvent* event) const {
  switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::Enter:
      break;
    default:
      return false;
  }
  auto* widget = qobject_cast<QWidget*>(watched);
  return widget && widget->window() == &window_ && !QGuiApplication::mouseButtons().testFlag(Qt::LeftButton);
}

bool TWindowDrag::eventFilter(QObject* watched, QEvent* event) {
  if (!active_) return false;
  if (systemMove_) {
    if (SystemMoveOver(watched, event)) Finish();
    return false;
  }
  if (watched != &window_) return false;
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
  if (systemMove_) {
    qApp->removeEventFilter(this);
  } else {
    window_.releaseMouse();
    window_.removeEventFilter(this);
  }
  if (onFinished) onFinished();
}

}  // namespace tavolin
