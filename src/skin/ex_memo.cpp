/*
 * A frameless, transparent text editor that translates line ends and code-page text on the way in
 * and out.
 */
#include "skin/ex_memo.h"

#include <QKeyEvent>

#include "skin/qt_text.h"

namespace tavolin {

TExMemoItem::TExMemoItem(QWidget* window) : QPlainTextEdit(window) {
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setAttribute(Qt::WA_TranslucentBackground);
  viewport()->setAutoFillBackground(false);
  setBackgroundVisible(false);
  setStyleSheet("QPlainTextEdit { background: transparent; }");
  SetWrap(true);
}

void TExMemoItem::SetWrap(bool on) { setLineWrapMode(on ? WidgetWidth : NoWrap); }

// Lines are joined by CR LF; CR LF, CR and LF all break lines on the way in.
std::string TExMemoItem::Text() const {
  return FromQt(toPlainText().replace(QChar('\n'), QStringLiteral("\r\n")));
}

void TExMemoItem::SetText(const std::string& text) {
  QString lines = ToQt(text);
  // CR LF has to be replaced first: starting with the lone CR would turn one CR LF into two line
  // breaks.
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar('\r'), QChar('\n'));
  setPlainText(lines);
}

void TExMemoItem::keyPressEvent(QKeyEvent* event) {
  bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && !multiLine_) {
    // Ignoring the event lets Qt offer it to the parent. Only the key is held back, so SetText()
    // can still bring in several lines.
    event->ignore();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

}  // namespace tavolin
