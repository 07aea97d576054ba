#include "hostobjects/element_object.h"

#include "skin/qt_text.h"

namespace tavolin {

void TElementObject::SetHeight(std::int32_t height) {
  QWidget& control = Control();
  control.resize(control.width(), height);
}

void TElementObject::SetWidth(std::int32_t width) {
  QWidget& control = Control();
  control.resize(width, control.height());
}

void TElementObject::SetLeft(std::int32_t left) {
  QWidget& control = Control();
  control.move(left, control.y());
}

void TElementObject::SetTop(std::int32_t top) {
  QWidget& control = Control();
  control.move(control.x(), top);
}

std::string TElementObject::Tooltip() const { return FromQt(Control().toolTip()); }

void TElementObject::SetTooltip(const std::string& tip) { Control().setToolTip(ToQt(tip)); }

}  // namespace tavolin
