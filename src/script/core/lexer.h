#pragma once
// The script lexer. It reads the source as characters of the process code page: a
// double-byte character is one character, so its trail byte never turns into an ASCII
// token, and inside literals its bytes are kept unchanged.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "script/core/token.h"

namespace scrivel {

class TJLex {
 public:
  // Receives every token as "<code>( <text> )".
  using DebugHook = std::function<void(std::string_view)>;

  TJLex() = default;

  void Reset();
  void SetSource(std::string text);
  // Splices `text` in at the current position; the next token is read from it and the
  // line counter simply continues.
  void InsertSource(std::string_view text);
  // Reads the next token; false at the end of the input.
  bool Next();

  // tkEnd once the input is exhausted.
  TJToken Token() const { return atEnd_ ? tkEnd : token_; }
  TJToken PreviousToken() const { return previous_; }
  int Line() const { return line_; }
  std::int32_t IntValue() const { return intValue_; }
  double DoubleValue() const { return doubleValue_; }
  // The operator character of an operator token (see subcode in token.h).
  char SubCode() const { return subCode_; }
  // Content of strings, name of identifiers, and for regular expressions the pattern,
  // a NUL character and the flag letters.
  const std::string& Value() const { return value_; }
  // The source characters of the current token as read.
  const std::string& TokenText() const { return text_; }

  void SetDebugHook(DebugHook hook) { debugHook_ = std::move(hook); }
  const DebugHook& GetDebugHook() const { return debugHook_; }

 private:
  // One source character: an ASCII byte as itself, anything else >= 0x80.
  struct Char {
    int code;
    std::size_t length;  // 0 at the end of the source
  };
  static constexpr int kNoChar = -1;

  Char PeekAt(std::size_t pos) const;
  Char Peek() const { return PeekAt(pos_); }
  int PeekCode(std::size_t ahead = 0) const;
  // Consumes the character at the position into the token text.
  void Advance(const Char& c);
  int Read();

  TJToken ScanOperator();
  TJToken ScanString();
  TJToken ScanIdentifier();
  TJToken ScanNumber();
  TJToken ScanRegExp();
  void SkipLineComment();
  void SkipBlockComment();
  TJToken Sub(TJToken token, char sub);
  bool PreviousEndsOperand() const;

  std::string source_;
  std::size_t pos_ = 0;
  int line_ = 1;
  bool atEnd_ = true;
  TJToken token_ = tkEnd;
  TJToken previous_ = tkEnd;
  std::int32_t intValue_ = 0;
  double doubleValue_ = 0;
  char subCode_ = 0;
  std::string value_;
  std::string text_;
  DebugHook debugHook_;
};

}  // namespace scrivel
