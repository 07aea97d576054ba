#pragma once
// Runs the program's own exit on SIGTERM, SIGINT and SIGHUP (log-out, shutdown, Ctrl+C), so
// it records the open skins and saves its configuration as when the user chooses exit.

#include <functional>

namespace tavolin::platform {

// Needs the application object; call once. `exit` runs on the event loop, never inside
// the signal handler.
void OnTerminationSignals(std::function<void()> exit);

// A signal has arrived and the event loop has not run `exit` for it yet: work that keeps
// the loop from running (a script call) checks this to stop at once.
bool TerminationPending();

}  // namespace tavolin::platform
