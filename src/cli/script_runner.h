#pragma once
// Runs one script through the engine component with the terminal as its console.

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

  TerminalOutput stdout_;
  TerminalOutput stderr_;
  bool errorReported_ = false;
};

}  // namespace tavolin::cli
