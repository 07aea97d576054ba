#pragma once
// How the runner ends on SIGTERM, SIGINT and SIGHUP: what the script wrote so far still
// reaches stdout and stderr, and the status is the conventional 128 + signal.

namespace tavolin::cli {

// Installs the handlers.
void ExitOnSignals();

// Marks output in progress: a signal arriving meanwhile ends the process once the output
// is complete, so that the streams are never flushed half-written.
class OutputInProgress {
 public:
  OutputInProgress() noexcept;
  ~OutputInProgress();
  OutputInProgress(const OutputInProgress&) = delete;
  OutputInProgress& operator=(const OutputInProgress&) = delete;
};

}  // namespace tavolin::cli
