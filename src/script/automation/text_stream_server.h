#pragma once
// TTextStreamServer: the text stream of the file-system and shell servers, reading from a
// source (a file, a child process's output) or writing to a sink (a file). Texts are the
// bytes as they are; a line ends at "\n", and a "\r" before it is dropped.

#include <functional>
#include <string>

#include "script/automation/table_server.h"

namespace scrivel::automation {

class TTextStreamServer : public TTableServer<TTextStreamServer> {
 public:
  // Appends more input to `buffer`; false once the source is exhausted.
  using Source = std::function<bool(std::string& buffer)>;
  // Writes the text; false on failure.
  using Sink = std::function<bool(const std::string& text)>;

  static TTextStreamServer* Reader(Source source);
  static TTextStreamServer* Writer(Sink sink);

  static const Table& MemberTable();

 private:
  TTextStreamServer(Source source, Sink sink) : source_(std::move(source)), sink_(std::move(sink)) {}
  // Reads until `want` bytes are buffered beyond the position, or the source ends.
  bool Ensure(std::size_t want);
  std::string Take(std::size_t count);
  bool ReadLine(std::string& line);
  bool Output(const std::string& text);

  bool DoRead(TServerCall& call);
  bool DoReadLine(TServerCall& call);
  bool DoReadAll(TServerCall& call);
  bool DoSkip(TServerCall& call);
  bool DoSkipLine(TServerCall& call);
  bool DoWrite(TServerCall& call);
  bool DoWriteLine(TServerCall& call);
  bool DoWriteBlankLines(TServerCall& call);
  bool DoClose(TServerCall& call);
  bool AtEndOfStream(TServerCall& call);
  bool AtEndOfLine(TServerCall& call);
  bool Line(TServerCall& call);
  bool Column(TServerCall& call);

  Source source_;
  Sink sink_;
  std::string buffer_;
  std::size_t position_ = 0;
  bool exhausted_ = false;
  std::int32_t line_ = 1;
  std::int32_t column_ = 1;
};

}  // namespace scrivel::automation
