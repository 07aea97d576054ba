#include "skin/ex_label.h"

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
  if (wordWrap()) {
    resize(width(), heightForWidth(width()));
  } else {
    resize(sizeHint());
  }
}

}  // namespace tavolin
