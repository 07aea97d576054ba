#pragma once
// Script output towards a terminal or pipe: code-page text becomes UTF-8, and the CR LF
// line ends that scripts write (println) become the line feeds Linux tools expect.

#include <cstdio>
#include <string>
#include <string_view>

namespace tavolin::cli {

class TerminalOutput {
 public:
  explicit TerminalOutput(std::FILE* stream) : stream_(stream) {}
  TerminalOutput(const TerminalOutput&) = delete;
  TerminalOutput& operator=(const TerminalOutput&) = delete;
  ~TerminalOutput() { Flush(); }

  void Write(std::string_view native);
  // Writes a CR held back at the end of the last text and flushes the stream.
  void Flush();

 private:
  void Emit(std::string_view native);

  std::FILE* stream_;
  bool pendingCr_ = false;  // the last text ended in CR: its LF may come next
};

}  // namespace tavolin::cli
