#pragma once
// Font handling shared by the text controls: they follow the window's font until a font
// property of their own is applied.

#include <QWidget>

namespace tavolin {

// Detaches the control's font from the window's: from now on later changes of the
// window's font no longer reach it.
void OwnFont(QWidget& control);
// Opacity 0..255 of a control, drawn through an opacity effect when below 255.
void SetControlOpacity(QWidget& control, int opacity);
// Text colour of a control's palette role.
void SetControlTextColor(QWidget& control, QPalette::ColorRole role, const QColor& colour);

}  // namespace tavolin
