#pragma once

#include <QRect>

namespace tavolin {

// Pixels within which an edge of a moving skin window jumps to a screen edge.
inline constexpr int kSnapDistance = 10;

// The window rectangle `proposed` for a move, with each edge that comes within
// kSnapDistance of the work area's edge aligned with it; the size never changes.
QRect SnapToEdges(const QRect& proposed, const QRect& workArea);

}  // namespace tavolin
