/*
 * Small helpers that change a widget's font inheritance, opacity and text colour through Qt's own
 * properties.
 */
#include "skin/element_font.h"

#include <QGraphicsOpacityEffect>

namespace tavolin {

void OwnFont(QWidget& control) {
  QFont font = control.font();
  // Marks every font property as set explicitly, leaving none to be inherited.
  font.setResolveMask(QFont::AllPropertiesResolved);
  control.setFont(font);
}

void SetControlOpacity(QWidget& control, int opacity) {
  if (opacity >= 255) {
    control.setGraphicsEffect(nullptr);
    return;
  }
  auto* effect = new QGraphicsOpacityEffect(&control);
  effect->setOpacity(opacity / 255.0);
  // The widget takes ownership and deletes its previous effect.
  control.setGraphicsEffect(effect);
}

void SetControlTextColor(QWidget& control, QPalette::ColorRole role, const QColor& colour) {
  QPalette palette = control.palette();
  palette.setColor(role, colour);
  control.setPalette(palette);
}

}  // namespace tavolin
