#include "cli/runner_options.h"

#include <string_view>

namespace tavolin::cli {

const char* const kRunnerUsage =
    "Usage: scrivel [--codepage NAME] FILE [ARGS...]\n"
    "       scrivel [--codepage NAME] -e CODE [ARGS...]\n"
    "Runs a Scrivel script: the file FILE, or the text CODE.\n"
    "\n"
    "  -e CODE          run CODE instead of a file\n"
    "  --codepage NAME  code page the script's strings live in: cp932 (default) or utf-8\n"
    "  --help           show this help and exit\n"
    "  --version        show the engine version and exit\n"
    "\n"
    "A source file in UTF-8 is converted to the code page; other files are taken as\n"
    "code-page text. The script's folder is searched for imported libraries. Output of\n"
    "print, println, write and writeln goes to stdout and error reports to stderr, both\n"
    "as UTF-8 with line feeds; read and readln read stdin. ARGS are the script's\n"
    "arguments.\n"
    "\n"
    "Exit status: the script's exit code (exit(n), or the value of a top-level return),\n"
    "1 when the script does not compile, cannot be read, starts with no statement or\n"
    "ends with an uncaught error,\n"
    "2 for a usage error.\n";

std::optional<RunnerOptions> ParseRunnerOptions(int argc, char** argv, std::string& error) {
  RunnerOptions options;
  int i = 1;
  auto value = [&](std::string_view option) -> std::optional<std::string> {
    if (i + 1 >= argc) {
      error = "option " + std::string(option) + " needs a value";
      return std::nullopt;
    }
    return std::string(argv[++i]);
  };
  for (; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      options.action = RunnerOptions::Action::Help;
      return options;
    }
    if (arg == "--version") {
      options.action = RunnerOptions::Action::Version;
      return options;
    }
    if (arg == "--codepage" || arg.substr(0, 11) == "--codepage=") {
      std::optional<std::string> name =
          arg == "--codepage" ? value(arg) : std::optional<std::string>(std::string(arg.substr(11)));
      if (!name) return std::nullopt;
      if (!scrivel::codepage::parse(*name, options.codePage)) {
        error = "unknown code page: " + *name;
        return std::nullopt;
      }
      continue;
    }
    if (arg == "-e") {
      options.code = value(arg);
      if (!options.code) return std::nullopt;
      ++i;
      break;
    }
    if (arg == "--") {
      ++i;
      break;
    }
    if (arg.size() > 1 && arg[0] == '-') {
      error = "unknown option: " + std::string(arg);
      return std::nullopt;
    }
    break;
  }
  if (!options.code) {
    if (i >= argc) {
      error = "no script given";
      return std::nullopt;
    }
    options.file = argv[i++];
  }
  for (; i < argc; ++i) options.arguments.emplace_back(argv[i]);
  return options;
}

}  // namespace tavolin::cli
