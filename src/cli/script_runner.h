#pragma once
// Runs one script through the engine component with the terminal as its console.

#include <string>

#include "cli/runner_options.h"
#include "cli/terminal_output.h"

namespace scrivel {
class TScrivel;
}

namespace tavolin::cli {

class ScriptRunner {
 public:
  ScriptRunner();
  // The process exit status (see kRunnerUsage).
  int Run(const RunnerOptions& options);

 private:
  void Connect(scrivel::TScrivel& engine);
  void ReadInput(std::string& text, bool& success, int count, bool line);
  void ReportFailure(const std::string& message);
  // The exit status when the source does not compile or compiles to nothing.
  int CompileFailure(const std::string& source);

  TerminalOutput stdout_;
  TerminalOutput stderr_;
  bool errorReported_ = false;
  std::string lastReport_;  // the last error report of the engine
};

}  // namespace tavolin::cli
