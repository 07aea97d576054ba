#include "skin/ex_label.h"

#include "skin/control_bounds.h"

namespace tavolin {

TExLabelItem::TExLabelItem(QWidget* window) : QLabel(window) {
  setTextFormat(Qt::PlainText);  // "&" is an ordinary character
  setWordWrap(false);
  setAttribute(Qt::WA_TranslucentBackground);
  setAutoFillBackground(false);
}

void TExLabelItem::SetAutoSize(bool on) {
  autoSize_ = on;
  Refit();
}

void TExLabelItem::Refit() {
  if (!autoSize_) return;
  ResizeControl(*this, wordWrap() ? QSize(width(), heightForWidth(width())) : sizeHint());
}

}  // namespace tavolin
