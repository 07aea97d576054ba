/*
 * Converts script text to UTF-8 with line feeds on its way to a stream. Write holds back a final
 * CR until the next Write or Flush. Emit then drops the CR of a CR LF pair and keeps a lone one.
 */
#include "cli/terminal_output.h"

#include <algorithm>

#include "cli/signal_exit.h"
#include "script/core/code_page.h"

namespace tavolin::cli {

void TerminalOutput::Write(std::string_view native) {
  if (native.empty()) return;
  OutputInProgress inProgress;
  std::string text;
  if (pendingCr_) text += '\r';
  text.append(native);
  // Writing "a\r" and then "\n" emits "a" first and "\r\n" second, which becomes one line feed.
  pendingCr_ = text.back() == '\r';
  if (pendingCr_) text.pop_back();
  Emit(text);
}

void TerminalOutput::Flush() {
  OutputInProgress inProgress;
  if (pendingCr_) Emit("\r");
  pendingCr_ = false;
  std::fflush(stream_);
}

void TerminalOutput::Emit(std::string_view native) {
  std::string lines;
  lines.reserve(native.size());
  for (std::size_t i = 0; i < native.size(); ++i) {
    if (native[i] == '\r' && i + 1 < native.size() && native[i + 1] == '\n') continue;
    lines += native[i];
  }
  // ASCII is the same in every code page: most output needs no conversion.
  const bool ascii = std::all_of(lines.begin(), lines.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  const std::string utf8 = ascii ? std::move(lines) : scrivel::codepage::toUtf8(lines);
  std::fwrite(utf8.data(), 1, utf8.size(), stream_);
}

}  // namespace tavolin::cli
