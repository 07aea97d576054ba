/*
 * Turns the command line into a RunnerOptions or an error text. Options are read from the left
 * until the script is named, by -e or by the first argument that is not an option; what follows
 * goes to the script untouched, even if it starts with a dash. One index is shared by the option
 * loop, the value reader and the argument copy, so a change to one of them must keep it in step.
 */
#include "cli/runner_options.h"

#include <charconv>
#include <cstdint>
#include <string_view>
#include <system_error>

namespace tavolin::cli {
namespace {

// "SIZE" of --max-memory: a positive count of bytes, or of KiB, MiB, GiB with K, M, G.
std::optional<std::size_t> ParseMemorySize(std::string_view text) {
  // A shift of 0 means no suffix; "64K" becomes the digits 64 and a shift of 10, which gives 64 <<
  // 10 = 65536.
  std::size_t shift = 0;
  if (!text.empty()) {
    switch (text.back()) {
      case 'k': case 'K': shift = 10; break;
      case 'm': case 'M': shift = 20; break;
      case 'g': case 'G': shift = 30; break;
      default: break;
    }
    if (shift) text.remove_suffix(1);
  }
  std::size_t count = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), count);
  // The whole text must be digits: "10MB" ends in no known suffix and parsing stops at M, so it is
  // refused. The last test runs before the shift and keeps the result from overflowing size_t.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty() || count == 0 ||
      count > (SIZE_MAX >> shift))
    return std::nullopt;
  return count << shift;
}

}  // namespace

const char* const kRunnerUsage =
    "Usage: scrivel [--codepage NAME] [--max-memory SIZE] FILE [ARGS...]\n"
    "       scrivel [--codepage NAME] [--max-memory SIZE] -e CODE [ARGS...]\n"
    "Runs a Scrivel script: the file FILE, or the text CODE.\n"
    "\n"
    "  -e CODE          run CODE instead of a file\n"
    "  --codepage NAME  code page the script's strings live in: cp932 (default) or utf-8\n"
    "  --max-memory SIZE  end the script with EOutOfMemory when its data would take more\n"
    "                   than SIZE bytes (a suffix K, M or G counts in KiB, MiB, GiB)\n"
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
  // Steps i onto the value, so the loop's own ++i then passes it.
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
    // Both spellings are accepted; the prefix "--codepage=" is 11 characters long, and the name
    // starts right after it.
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
    if (arg == "--max-memory") {
      std::optional<std::string> size = value(arg);
      if (!size) return std::nullopt;
      std::optional<std::size_t> bytes = ParseMemorySize(*size);
      if (!bytes) {
        error = "invalid memory size: " + *size;
        return std::nullopt;
      }
      options.maxMemory = *bytes;
      continue;
    }
    if (arg == "-e") {
      options.code = value(arg);
      if (!options.code) return std::nullopt;
      // value() left i on CODE; one step more reaches the first script argument, since break skips
      // the loop's ++i.
      ++i;
      break;
    }
    if (arg == "--") {
      ++i;
      break;
    }
    // A lone "-" is not an option and falls through to be the script's file name.
    if (arg.size() > 1 && arg[0] == '-') {
      error = "unknown option: " + std::string(arg);
      return std::nullopt;
    }
    break;
  }
  // Tests for a value, not for text, so -e with an empty string still counts as a script.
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
