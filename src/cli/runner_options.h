#pragma once
// The command line of the `scrivel` runner.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "script/core/code_page.h"

namespace tavolin::cli {

struct RunnerOptions {
  enum class Action { Run, Help, Version };
  Action action = Action::Run;
  scrivel::CodePage codePage = scrivel::CodePage::Cp932;
  std::optional<std::string> code;  // -e CODE
  std::string file;                 // the script, when there is no -e
  std::vector<std::string> arguments;
  std::size_t maxMemory = 0;  // --max-memory: the script data's budget in bytes, 0 none
};

// Parses argv (UTF-8); on a usage error returns nothing and sets `error`.
std::optional<RunnerOptions> ParseRunnerOptions(int argc, char** argv, std::string& error);

extern const char* const kRunnerUsage;

}  // namespace tavolin::cli
