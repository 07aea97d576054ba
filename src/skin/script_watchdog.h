#pragma once
// Keeps skin scripts from freezing the program: a script call that keeps the event loop
// from running longer than the time limit is stopped, and so is every call while the
// program is leaving (a termination signal, or the exit waiting for scripts to return).

#include <chrono>
#include <functional>

#include "script/core/base_scrivel.h"

namespace tavolin {

inline constexpr std::chrono::milliseconds kDefaultScriptTimeLimit{10000};

// The limit for one call; the shell sets it from the application configuration.
void SetScriptTimeLimit(std::chrono::milliseconds limit);
std::chrono::milliseconds ScriptTimeLimit();

// While set, every running skin script stops at its next statement.
void SetScriptAbortRequested(bool requested);

class TScriptWatchdog {
 public:
  enum class Stop { None, TimeLimit, Leaving };

  // Watches the component's statements and its post-run event loop.
  explicit TScriptWatchdog(scrivel::TJBaseScrivel& component);
  // A call starts: its time runs from now, or from the last time it let events through.
  void CallStarts();
  // Why the last call was stopped.
  Stop LastStop() const { return stop_; }

 private:
  void Step(bool& abort);

  std::chrono::steady_clock::time_point started_;
  int countdown_ = 0;
  Stop stop_ = Stop::None;
};

}  // namespace tavolin
