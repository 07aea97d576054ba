/*
 * Passes size, position and tool tip changes on to the bound control; each call goes through
 * Control(), so an unbound object raises its error before anything is changed.
 */
#include "hostobjects/element_object.h"

#include "skin/control_bounds.h"
#include "skin/qt_text.h"

namespace tavolin {

void TElementObject::SetHeight(std::int32_t height) { SetControlHeight(Control(), height); }
void TElementObject::SetWidth(std::int32_t width) { SetControlWidth(Control(), width); }
void TElementObject::SetLeft(std::int32_t left) { SetControlLeft(Control(), left); }
void TElementObject::SetTop(std::int32_t top) { SetControlTop(Control(), top); }

std::string TElementObject::Tooltip() const { return FromQt(Control().toolTip()); }

void TElementObject::SetTooltip(const std::string& tip) { Control().setToolTip(ToQt(tip)); }

}  // namespace tavolin
