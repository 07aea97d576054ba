#include "skin/ex_timer.h"

namespace tavolin {

void TExTimerItem::Enable() {
  if (interval() > 0) start();
}

}  // namespace tavolin
