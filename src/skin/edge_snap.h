#pragma once

#include <QRect>

#include <vector>

namespace tavolin {

// Pixels within which an edge of a moving skin window jumps to a screen edge.
inline constexpr int kSnapDistance = 10;

// The window rectangle `proposed` for a move, with each edge that comes within
// kSnapDistance of the work area's edge aligned with it; the size never changes.
QRect SnapToEdges(const QRect& proposed, const QRect& workArea);

// Pixels of a skin window, across and down, that stay on a screen so it can be grabbed.
inline constexpr int kKeptOnScreen = 16;

// `window` moved as little as needed to show at least kKeptOnScreen pixels (or all of a
// smaller window) in both directions on one of `screens` (work areas); unchanged when it
// already does or there is no screen.
QRect KeepOnScreens(const QRect& window, const std::vector<QRect>& screens);

}  // namespace tavolin
