#include "skin/edge_snap.h"

#include <cstdlib>

namespace tavolin {
namespace {

bool Near(int edge, int target) { return std::abs(edge - target) <= kSnapDistance; }

}  // namespace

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
