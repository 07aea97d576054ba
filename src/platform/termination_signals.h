#pragma once
// Ends the event loop on SIGTERM, SIGINT and SIGHUP (log-out, shutdown, Ctrl+C), so the
// program closes down normally and saves its configuration.

namespace tavolin::platform {

// Needs the application object; call once.
void QuitOnTerminationSignals();

}  // namespace tavolin::platform
