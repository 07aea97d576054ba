#include "skin/script_watchdog.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

#include "platform/termination_signals.h"

namespace tavolin {

namespace {

using Clock = std::chrono::steady_clock;

std::chrono::milliseconds timeLimit = kDefaultScriptTimeLimit;
bool abortRequested = false;
Clock::time_point lastEventPass;

// Reading the clock at every statement would slow every script; this many statements
// take microseconds.
constexpr int kStatementsPerCheck = 1024;

// A script that shows a dialog or calls doEvents lets the program serve its events: its
// time starts again from there.
void watchEventPasses() {
  static bool connected = false;
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  if (connected || !dispatcher) return;
  connected = true;
  QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, [] { lastEventPass = Clock::now(); });
}

bool leaving() { return abortRequested || platform::TerminationPending(); }

}  // namespace

void SetScriptTimeLimit(std::chrono::milliseconds limit) { timeLimit = limit; }
std::chrono::milliseconds ScriptTimeLimit() { return timeLimit; }
void SetScriptAbortRequested(bool requested) { abortRequested = requested; }

TScriptWatchdog::TScriptWatchdog(scrivel::TJBaseScrivel& component) {
  watchEventPasses();
  component.OnStep = [this](scrivel::TJBaseScrivel&, bool& abort) { Step(abort); };
  component.OnDoEvents = [](scrivel::TJBaseScrivel&, bool& abort) { abort = leaving(); };
}

void TScriptWatchdog::CallStarts() {
  started_ = Clock::now();
  countdown_ = 0;
  stop_ = Stop::None;
}

void TScriptWatchdog::Step(bool& abort) {
  if (--countdown_ > 0) return;
  countdown_ = kStatementsPerCheck;
  if (leaving()) {
    stop_ = Stop::Leaving;
  } else if (Clock::now() - std::max(started_, lastEventPass) > timeLimit) {
    stop_ = Stop::TimeLimit;
  }
  abort = stop_ != Stop::None;
}

}  // namespace tavolin
