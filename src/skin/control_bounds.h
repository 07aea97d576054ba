#pragma once
// Where skins and their scripts may put windows and elements: at most 16384 pixels on a
// side (larger sizes only exhaust memory), at positions to which such a size can be added
// without overflowing Qt's integer coordinates.

#include <QWidget>

#include <algorithm>

namespace tavolin {

inline constexpr int kMaxControlExtent = 16384;
inline constexpr int kMaxControlPosition = 1 << 24;

inline int ClampExtent(int extent) { return std::clamp(extent, 0, kMaxControlExtent); }
inline int ClampPosition(int position) { return std::clamp(position, -kMaxControlPosition, kMaxControlPosition); }

inline void SetControlLeft(QWidget& control, int left) { control.move(ClampPosition(left), control.y()); }
inline void SetControlTop(QWidget& control, int top) { control.move(control.x(), ClampPosition(top)); }
inline void MoveControl(QWidget& control, QPoint to) { control.move(ClampPosition(to.x()), ClampPosition(to.y())); }
inline void SetControlWidth(QWidget& control, int width) { control.resize(ClampExtent(width), control.height()); }
inline void SetControlHeight(QWidget& control, int height) { control.resize(control.width(), ClampExtent(height)); }
inline void ResizeControl(QWidget& control, QSize size) {
  control.resize(ClampExtent(size.width()), ClampExtent(size.height()));
}

}  // namespace tavolin
