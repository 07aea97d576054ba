#pragma once
// A timer of a skin; it has no visual. Qt timers never queue ticks: while the thread is
// busy at most one falls due.

#include <QTimer>

#include <cstdint>

#include "skin/skin_events.h"

namespace tavolin {

class TExTimerItem : public QTimer {
  Q_OBJECT
 public:
  TExTimerItem() = default;

  // Starts ticking; a period of 0 never ticks.
  void Enable();
  // The same period leaves the running countdown alone; another one restarts it, and 0
  // stops the timer until a non-zero period comes.
  void SetPeriod(std::uint32_t milliseconds);
  std::uint32_t Period() const { return period_; }

  TElementScript script;

 private:
  void Restart();

  std::uint32_t period_ = 0;
  bool enabled_ = false;
};

}  // namespace tavolin
