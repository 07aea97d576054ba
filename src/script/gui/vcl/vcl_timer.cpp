/*
 * Drives one QTimer and lets restart() settle its running state after each change, so setting
 * either property begins a full interval afresh.
 */
#include "script/gui/vcl/vcl_timer.h"

namespace scrivel::gui::vcl {

TVclTimer::TVclTimer(QObject* parent) : TVclComponent(parent) {
  timer_.setInterval(1000);
  connect(&timer_, &QTimer::timeout, this, [this] { raiseEvent(this, &TVclTimer::OnTimer); });
  restart();
}

void TVclTimer::setInterval(int ms) {
  // Negative values become 0, which restart() treats as stopped.
  timer_.setInterval(qMax(0, ms));
  restart();
}

void TVclTimer::setEnabled(bool on) {
  enabled_ = on;
  restart();
}

// A timer with no interval never fires.
void TVclTimer::restart() {
  if (enabled_ && timer_.interval() > 0) timer_.start(); else timer_.stop();
}

}  // namespace scrivel::gui::vcl
