#include "skin/ex_timer.h"

#include <algorithm>
#include <limits>

namespace tavolin {

void TExTimerItem::Enable() {
  enabled_ = true;
  Restart();
}

void TExTimerItem::SetPeriod(std::uint32_t milliseconds) {
  if (milliseconds == period_) return;
  period_ = milliseconds;
  Restart();
}

void TExTimerItem::Restart() {
  stop();
  // Qt counts in signed milliseconds: longer periods tick at its longest.
  setInterval(static_cast<int>(std::min<std::uint32_t>(period_, std::numeric_limits<int>::max())));
  if (enabled_ && period_ != 0) start();
}

}  // namespace tavolin
