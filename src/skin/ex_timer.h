#pragma once
// A timer of a skin; it has no visual.

#include <QTimer>

#include "skin/skin_events.h"

namespace tavolin {

class TExTimerItem : public QTimer {
  Q_OBJECT
 public:
  TExTimerItem() = default;

  // Starts ticking; an interval of 0 never ticks.
  void Enable();

  TElementScript script;
};

}  // namespace tavolin
