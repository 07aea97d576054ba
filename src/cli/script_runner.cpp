/*
 * Runs a script from options to exit status. Run sets the code page, builds the host and the
 * engine, connects the engine's streams to the terminal, then loads, compiles and runs the source.
 * Script text is in the code page inside the engine and in UTF-8 on the terminal side, so console
 * input and arguments are converted on the way in. The error callback leaves a flag and the last
 * report in the runner, which shape the status and messages afterwards.
 */
#include "cli/script_runner.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "cli/compile_notes.h"
#include "cli/runner_host.h"
#include "script/core/code_page.h"
#include "script/core/engine.h"
#include "script/core/scrivel.h"
#include "script/core/source_file.h"

namespace tavolin::cli {
namespace {

namespace codepage = scrivel::codepage;

// Reads `count` UTF-8 characters from stdin (a multibyte sequence is read whole).
std::string ReadCharacters(int count) {
  std::string utf8;
  for (int n = 0; n < count; ++n) {
    int c = std::getc(stdin);
    if (c == EOF) break;
    utf8 += static_cast<char>(c);
    auto lead = static_cast<unsigned char>(c);
    // The lead byte tells how many bytes follow: 0xE3 takes two more. ASCII and stray continuation
    // bytes count as one character.
    int trail = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    for (; trail > 0 && (c = std::getc(stdin)) != EOF; --trail) utf8 += static_cast<char>(c);
  }
  return utf8;
}

// One line of stdin without its line feed; false at the end of input before any character.
bool ReadLine(std::string& utf8) {
  int c = std::getc(stdin);
  if (c == EOF) return false;
  // A last line without a line feed still counts as read.
  for (; c != EOF && c != '\n'; c = std::getc(stdin)) utf8 += static_cast<char>(c);
  return true;
}

// Everything up to the end of `file`; false when reading fails.
bool ReadAll(std::FILE* file, std::string& bytes) {
  char block[65536];
  for (std::size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;) bytes.append(block, got);
  return !std::ferror(file);
}

}  // namespace

ScriptRunner::ScriptRunner() : stdout_(stdout), stderr_(stderr) {}

void ScriptRunner::Connect(scrivel::TScrivel& engine) {
  engine.OnStdout = [this](scrivel::TJBaseScrivel&, const std::string& text) { stdout_.Write(text); };
  engine.OnStderr = [this](scrivel::TJBaseScrivel&, const std::string& text) {
    // Output goes out first, so the two streams appear in the order the script wrote them.
    stdout_.Flush();
    stderr_.Write(text);
    stderr_.Flush();
  };
  engine.OnError = [this](scrivel::TJBaseScrivel&, int, const std::string& report) {
    errorReported_ = true;
    lastReport_ = report;
  };
  engine.OnStdin = [this](scrivel::TJBaseScrivel&, std::string& text, bool& success, int count, bool line) {
    ReadInput(text, success, count, line);
  };
}

void ScriptRunner::ReadInput(std::string& text, bool& success, int count, bool line) {
  // Lets a prompt appear before the read blocks.
  stdout_.Flush();
  std::string utf8;
  if (line) {
    success = ReadLine(utf8);
    if (!utf8.empty() && utf8.back() == '\r') utf8.pop_back();
  } else if (count < 0) {
    success = ReadAll(stdin, utf8);
  } else {
    utf8 = ReadCharacters(count);
    // Asking for no characters succeeds; otherwise at least one must have come, so a short read
    // near the end still succeeds.
    success = count == 0 || !utf8.empty();
  }
  text = codepage::fromUtf8(utf8);
}

void ScriptRunner::ReportFailure(const std::string& message) {
  stdout_.Flush();
  std::fprintf(stderr, "scrivel: %s\n", message.c_str());
}

int ScriptRunner::CompileFailure(const std::string& source) {
  stdout_.Flush();
  if (errorReported_) {
    if (std::optional<std::string> hint = SyntaxErrorHint(lastReport_)) ReportFailure(*hint);
    return 1;
  }
  // An empty or comment-only source compiles to nothing, which is no failure.
  std::optional<std::string> note = NothingToRunNote(source);
  if (!note) return 0;
  ReportFailure(*note);
  return 1;
}

int ScriptRunner::Run(const RunnerOptions& options) {
  // Must come first: the fromUtf8 calls below convert to the code page set here.
  codepage::setCurrent(options.codePage);
  // Declared before the engine, so it outlives the engine that uses it.
  RunnerHost host;
  scrivel::TScrivel engine(host.Services());
  engine.Engine().SetMemoryLimit(options.maxMemory);
  Connect(engine);
#ifdef SCRIVEL_WITH_QT
  // Also without a display, so that making a form says why it cannot be.
  RunnerHost::RegisterGuiClasses(engine);
#endif

  std::string source;
  if (options.code) {
    source = codepage::fromUtf8(*options.code);
  } else {
    std::string bytes;
    std::FILE* in = std::fopen(options.file.c_str(), "rb");
    const bool read = in && ReadAll(in, bytes);
    // Saved before fclose, which may change errno.
    const int error = errno;
    if (in) std::fclose(in);
    if (!read) {
      ReportFailure("cannot read " + options.file + ": " + std::strerror(error));
      return 1;
    }
    source = scrivel::SourceTextFromBytes(bytes);
    // Made absolute first, because a bare file name has no parent path.
    std::string folder = std::filesystem::absolute(options.file).parent_path().string();
    engine.LibraryPath().push_back(codepage::fromUtf8(folder));
  }

  if (!engine.Compile(source)) return CompileFailure(source);
  std::vector<scrivel::THostValue> arguments;
  for (const std::string& arg : options.arguments) arguments.emplace_back(codepage::fromUtf8(arg));
  int status = engine.Run(arguments);
  stdout_.Flush();
  // A reported error overrides the script's own exit code.
  return errorReported_ ? 1 : status;
}

}  // namespace tavolin::cli
