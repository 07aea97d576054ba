#include "skin/edge_snap.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace tavolin {
namespace {

bool Near(int edge, int target) { return std::abs(edge - target) <= kSnapDistance; }

// The window's corner clamped so that `keep` pixels of it lie on `screen` in each direction.
QRect ClampOnto(const QRect& window, const QRect& screen) {
  const int keepX = std::min(kKeptOnScreen, window.width());
  const int keepY = std::min(kKeptOnScreen, window.height());
  QRect kept = window;
  kept.moveLeft(std::clamp(window.left(), screen.left() - window.width() + keepX, screen.right() + 1 - keepX));
  kept.moveTop(std::clamp(window.top(), screen.top() - window.height() + keepY, screen.bottom() + 1 - keepY));
  return kept;
}

long long Distance(QPoint a, QPoint b) {
  const long long dx = a.x() - b.x();
  const long long dy = a.y() - b.y();
  return dx * dx + dy * dy;
}

}  // namespace

QRect KeepOnScreens(const QRect& window, const std::vector<QRect>& screens) {
  QRect best = window;
  long long bestMove = std::numeric_limits<long long>::max();
  for (const QRect& screen : screens) {
    const QRect kept = ClampOnto(window, screen);
    const long long move = Distance(kept.topLeft(), window.topLeft());
    if (move < bestMove) {
      best = kept;
      bestMove = move;
    }
  }
  return best;
}

QRect SnapToEdges(const QRect& proposed, const QRect& workArea) {
  QRect rect = proposed;
  // Applied in this order: a window as wide as the work area ends with its right edge aligned.
  if (Near(rect.left(), workArea.left())) rect.moveLeft(workArea.left());
  if (Near(rect.top(), workArea.top())) rect.moveTop(workArea.top());
  if (Near(rect.left() + rect.width(), workArea.left() + workArea.width())) {
    rect.moveLeft(workArea.left() + workArea.width() - rect.width());
  }
  if (Near(rect.top() + rect.height(), workArea.top() + workArea.height())) {
    rect.moveTop(workArea.top() + workArea.height() - rect.height());
  }
  return rect;
}

}  // namespace tavolin
