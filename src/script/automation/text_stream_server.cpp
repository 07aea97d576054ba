/*
 * Serves a text stream to scripts, reading from a source or writing to a sink; whichever callable
 * is set decides which members work. Reads share one buffer: Ensure pulls input until enough lies
 * beyond position_, then Take hands out bytes and moves the position. The line and column counters
 * advance in Take and Output, so they follow text consumed or written, not text merely buffered.
 * Closing empties both callables, after which Line and Column still answer.
 */
#include "script/automation/text_stream_server.h"

namespace scrivel::automation {

TTextStreamServer* TTextStreamServer::Reader(Source source) { return new TTextStreamServer(std::move(source), {}); }

TTextStreamServer* TTextStreamServer::Writer(Sink sink) { return new TTextStreamServer({}, std::move(sink)); }

const TTextStreamServer::Table& TTextStreamServer::MemberTable() {
  using S = TTextStreamServer;
  static const Table table{{
      {"Read", Style::Method, &S::DoRead},
      {"ReadLine", Style::Method, &S::DoReadLine},
      {"ReadAll", Style::Method, &S::DoReadAll},
      {"Skip", Style::Method, &S::DoSkip},
      {"SkipLine", Style::Method, &S::DoSkipLine},
      {"Write", Style::Method, &S::DoWrite},
      {"WriteLine", Style::Method, &S::DoWriteLine},
      {"WriteBlankLines", Style::Method, &S::DoWriteBlankLines},
      {"Close", Style::Method, &S::DoClose},
      {"AtEndOfStream", Style::Property, &S::AtEndOfStream},
      {"AtEndOfLine", Style::Property, &S::AtEndOfLine},
      {"Line", Style::Property, &S::Line},
      {"Column", Style::Property, &S::Column},
  }};
  return table;
}

bool TTextStreamServer::Ensure(std::size_t want) {
  // One call of the source may append less than is wanted, so it is asked again until enough is
  // there or it ends. On false, the bytes that did arrive stay buffered and can still be taken.
  while (buffer_.size() - position_ < want && !exhausted_) {
    if (!source_ || !source_(buffer_)) exhausted_ = true;
  }
  return buffer_.size() - position_ >= want;
}

std::string TTextStreamServer::Take(std::size_t count) {
  // substr cuts the count to what is buffered, so callers may ask for more than is left and get a
  // shorter text.
  std::string out = buffer_.substr(position_, count);
  position_ += out.size();
  for (char c : out) {
    if (c == '\n') {
      ++line_;
      column_ = 1;
    } else {
      // Columns count bytes, so a character of several bytes moves the column by more than one.
      ++column_;
    }
  }
  // Consumed input is dropped now and then, so long outputs do not pile up.
  if (position_ > 65536) {
    // Indexes into buffer_ found before this point no longer hold afterwards.
    buffer_.erase(0, position_);
    position_ = 0;
  }
  return out;
}

bool TTextStreamServer::ReadLine(std::string& line) {
  std::size_t end;
  for (;;) {
    end = buffer_.find('\n', position_);
    if (end != std::string::npos || exhausted_) break;
    // Wanting one byte more than is buffered forces at least one call of the source, which either
    // brings input to search or sets exhausted_.
    Ensure(buffer_.size() - position_ + 1);
  }
  if (end == std::string::npos) {
    // The last line may lack its "\n" and is still returned; with nothing left the read fails, so
    // a text ending in "\n" gives no extra empty line.
    if (position_ >= buffer_.size()) return false;
    line = Take(buffer_.size() - position_);
    return true;
  }
  // The "\n" is taken too, so that the line counter advances, then removed: "ab\r\ncd" at position
  // 0 has end 3, takes 4 bytes and returns "ab".
  line = Take(end + 1 - position_);
  line.pop_back();
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

bool TTextStreamServer::Output(const std::string& text) {
  if (!sink_) return false;
  for (char c : text) {
    if (c == '\n') {
      ++line_;
      column_ = 1;
    } else {
      ++column_;
    }
  }
  return sink_(text);
}

bool TTextStreamServer::DoRead(TServerCall& call) {
  if (!source_) return false;
  const std::int64_t count = call.Integer(0);
  if (count < 0) return false;
  Ensure(static_cast<std::size_t>(count));
  call.result = TVariant::String(Take(static_cast<std::size_t>(count)));
  return true;
}

bool TTextStreamServer::DoReadLine(TServerCall& call) {
  std::string line;
  if (!source_ || !ReadLine(line)) return false;
  call.result = TVariant::String(std::move(line));
  return true;
}

bool TTextStreamServer::DoReadAll(TServerCall& call) {
  if (!source_) return false;
  // Each round wants one byte beyond the buffer, so the loop ends when the source does, with the
  // whole remainder in memory.
  while (Ensure(buffer_.size() - position_ + 1)) {
  }
  call.result = TVariant::String(Take(buffer_.size() - position_));
  return true;
}

bool TTextStreamServer::DoSkip(TServerCall& call) {
  if (!source_) return false;
  const std::int64_t count = call.Integer(0);
  if (count < 0) return false;
  Ensure(static_cast<std::size_t>(count));
  Take(static_cast<std::size_t>(count));
  return true;
}

bool TTextStreamServer::DoSkipLine(TServerCall&) {
  std::string line;
  return source_ && ReadLine(line);
}

bool TTextStreamServer::DoWrite(TServerCall& call) { return Output(call.Text(0)); }

bool TTextStreamServer::DoWriteLine(TServerCall& call) { return Output(call.Text(0) + "\n"); }

bool TTextStreamServer::DoWriteBlankLines(TServerCall& call) {
  const std::int64_t n = call.Integer(0);
  // A missing, zero or negative count passes an empty text to the sink.
  return Output(std::string(n > 0 ? static_cast<std::size_t>(n) : 0, '\n'));
}

bool TTextStreamServer::DoClose(TServerCall&) {
  // Closing lets go of the file; a closed stream refuses every further read and write.
  source_ = nullptr;
  sink_ = nullptr;
  return true;
}

bool TTextStreamServer::AtEndOfStream(TServerCall& call) {
  if (call.IsPut() || !source_) return false;
  call.result = TVariant::Bool(!Ensure(1));
  return true;
}

bool TTextStreamServer::AtEndOfLine(TServerCall& call) {
  if (call.IsPut() || !source_) return false;
  // Ensure(1) must come first: it fills the buffer, and its failure stops the index from running
  // past the end. The end of the stream thus counts as the end of a line.
  call.result = TVariant::Bool(!Ensure(1) || buffer_[position_] == '\n' || buffer_[position_] == '\r');
  return true;
}

bool TTextStreamServer::Line(TServerCall& call) {
  if (call.IsPut()) return false;
  call.result = TVariant::Integer(line_);
  return true;
}

bool TTextStreamServer::Column(TServerCall& call) {
  if (call.IsPut()) return false;
  call.result = TVariant::Integer(column_);
  return true;
}

}  // namespace scrivel::automation
