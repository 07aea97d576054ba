// scrivel: the command-line runner of the script engine.
#include <cstdio>
#include <exception>
#include <string>

#include "cli/runner_options.h"
#include "cli/script_runner.h"
#include "cli/signal_exit.h"
#include "cli/runner_host.h"

int main(int argc, char** argv) {
  using tavolin::cli::RunnerOptions;
  std::string error;
  std::optional<RunnerOptions> options = tavolin::cli::ParseRunnerOptions(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "scrivel: %s\n%s", error.c_str(), tavolin::cli::kRunnerUsage);
    return 2;
  }
  switch (options->action) {
    case RunnerOptions::Action::Help:
      std::fputs(tavolin::cli::kRunnerUsage, stdout);
      return 0;
    case RunnerOptions::Action::Version:
      std::puts("scrivel " SCRIVEL_VERSION);
      return 0;
    case RunnerOptions::Action::Run:
      break;
  }
  // Help, version and usage errors have returned by now, so the handlers serve only a script run
  // and are in place before its first output.
  tavolin::cli::ExitOnSignals();
#ifdef SCRIVEL_WITH_QT
  tavolin::cli::RunnerHost::RegisterDBusServers();
#endif
  try {
    // Constructed inside the try block, so an exception destroys the runner first and its members
    // flush the script's held output before the message below is printed.
    tavolin::cli::ScriptRunner runner;
    return runner.Run(*options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "scrivel: %s\n", e.what());
    return 1;
  }
}
