#pragma once
// Where skins and their scripts may put windows and elements: at most 16384 pixels on a
// side (larger sizes only exhaust memory), at positions to which such a size can be added
// without overflowing Qt's integer coordinates. Places and sizes are in skin pixels and
// shown at the window's skin scale; a window's place is its position on the screen.

#include <QWidget>

#include <algorithm>

namespace tavolin {

inline constexpr int kMaxControlExtent = 16384;
inline constexpr int kMaxControlPosition = 1 << 24;

inline int ClampExtent(int extent) { return std::clamp(extent, 0, kMaxControlExtent); }
inline int ClampPosition(int position) { return std::clamp(position, -kMaxControlPosition, kMaxControlPosition); }

// What a change of the bounds asks of the control: to move (and keep its size) or to resize.
enum class TBoundsChange { Place, Size };

// The control's bounds in skin pixels, as last set: a scaled control cannot show every
// skin position exactly, and scripts read back what they wrote.
QRect SkinBounds(const QWidget& control);
void SetSkinBounds(QWidget& control, const QRect& bounds, TBoundsChange change);

inline void SetControlLeft(QWidget& control, int left) {
  QRect bounds = SkinBounds(control);
  bounds.moveLeft(ClampPosition(left));
  SetSkinBounds(control, bounds, TBoundsChange::Place);
}
inline void SetControlTop(QWidget& control, int top) {
  QRect bounds = SkinBounds(control);
  bounds.moveTop(ClampPosition(top));
  SetSkinBounds(control, bounds, TBoundsChange::Place);
}
inline void MoveControl(QWidget& control, QPoint to) {
  QRect bounds = SkinBounds(control);
  bounds.moveTopLeft({ClampPosition(to.x()), ClampPosition(to.y())});
  SetSkinBounds(control, bounds, TBoundsChange::Place);
}
inline void ResizeControl(QWidget& control, QSize size) {
  QRect bounds = SkinBounds(control);
  bounds.setSize({ClampExtent(size.width()), ClampExtent(size.height())});
  SetSkinBounds(control, bounds, TBoundsChange::Size);
}
inline void SetControlWidth(QWidget& control, int width) {
  ResizeControl(control, {width, SkinBounds(control).height()});
}
inline void SetControlHeight(QWidget& control, int height) {
  ResizeControl(control, {SkinBounds(control).width(), height});
}

}  // namespace tavolin
