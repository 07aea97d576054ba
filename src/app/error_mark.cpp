/*
 * Shows a round mark over a skin window's top right corner while the log book holds an unseen
 * error for that skin. The mark is a window of its own, so it follows the skin by filtering its
 * events. Those events and the log book's signal all lead to Update, which alone decides
 * visibility and place.
 */
#include "app/error_mark.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include "app/log_book.h"
#include "app/log_window.h"
#include "skin/ui_text.h"

namespace tavolin {

TErrorMark::TErrorMark(QWidget& skinWindow, std::string skinFile)
    : QWidget(&skinWindow, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      skinWindow_(skinWindow),
      skinFile_(std::move(skinFile)) {
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFixedSize(kSize, kSize);
  setCursor(Qt::PointingHandCursor);
  setToolTip(UiText(QT_TRANSLATE_NOOP("Tavolin", "スクリプトのエラー: クリックでログを開きます")));
  skinWindow_.installEventFilter(this);
  connect(&TLogBook::Instance(), &TLogBook::unseenErrorsChanged, this, &TErrorMark::Update);
  // The skin may already have an unseen error, for which no further signal would come.
  Update();
}

bool TErrorMark::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
      Update();
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

void TErrorMark::Update() {
  const bool shown = skinWindow_.isVisible() && TLogBook::Instance().HasUnseenError(skinFile_);
  if (shown) {
    const QRect frame = skinWindow_.geometry();
    // QRect::right() is left + width - 1, hence the + 1: for left 100 and width 200 it is 299, and
    // the mark starts at 288 and ends at 299.
    move(frame.right() - kSize + 1, frame.top());
    show();
    raise();
  } else {
    hide();
  }
}

void TErrorMark::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::white, 1.5));
  painter.setBrush(QColor(0xD0, 0x20, 0x20));
  painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
}

void TErrorMark::mousePressEvent(QMouseEvent* event) {
  event->accept();
  TLogWindow::ShowShared();
}

}  // namespace tavolin
