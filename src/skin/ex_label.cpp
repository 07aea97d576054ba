/*
 * A plain-text label that fits itself to its content in Refit(), measuring through Qt and resizing
 * through the skin's scale helpers.
 */
#include "skin/ex_label.h"

#include "skin/control_bounds.h"
#include "skin/skin_scale.h"

namespace tavolin {

TExLabelItem::TExLabelItem(QWidget* window) : QLabel(window) {
  setTextFormat(Qt::PlainText);  // "&" is an ordinary character
  setWordWrap(false);
  setAttribute(Qt::WA_TranslucentBackground);
  setAutoFillBackground(false);
}

void TExLabelItem::SetAutoSize(bool on) {
  // Switching it off keeps the present size, as Refit() then returns at once.
  autoSize_ = on;
  Refit();
}

void TExLabelItem::Refit() {
  if (!autoSize_) return;
  const qreal scale = SkinScale(*this);
  if (wordWrap()) {
    SetControlHeight(*this, SkinLength(heightForWidth(width()), scale));
  } else {
    ResizeControl(*this, SkinSizeOf(sizeHint(), scale));
  }
}

}  // namespace tavolin
