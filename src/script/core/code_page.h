#pragma once
// The process code page: script strings are byte strings in it, and every boundary with
// the operating system (file names, Qt texts, terminal, XML) converts through here.
// Inside the engine nothing is converted.

#include <cstddef>
#include <string>
#include <string_view>

namespace scrivel {

enum class CodePage { Cp932, Utf8 };

namespace codepage {

// Process-wide; cp932 unless the program chose otherwise at start-up.
CodePage current();
void setCurrent(CodePage page);
// "cp932"/"shift_jis"/"sjis" or "utf-8"/"utf8" (letter case ignored); false for anything else.
bool parse(std::string_view name, CodePage& out);

// cp932: lead bytes 0x81-0x9F and 0xE0-0xFC start a double-byte character.
bool isLeadByte(unsigned char byte);

// Bytes taken by the character that starts at `pos` (1 for a lone or truncated lead byte,
// so a walk always advances and never leaves the string).
std::size_t charLength(std::string_view text, std::size_t pos);
std::size_t charCount(std::string_view text);
// Byte offset of character `index`; text.size() when the index lies at or past the end.
std::size_t byteOffset(std::string_view text, std::size_t index);
// The same, walking on from character `knownIndex` (at most `index`) found at `knownPos`.
std::size_t byteOffsetFrom(std::string_view text, std::size_t knownIndex, std::size_t knownPos, std::size_t index);
// Whether `pos` falls on the trail byte of a double-byte character.
bool isTrailPosition(std::string_view text, std::size_t pos);

// What cannot be converted becomes U+FFFD towards UTF-8 and '?' towards the code page;
// conversion never fails and never drops the rest of the text.
std::string toUtf8(std::string_view native);
std::string fromUtf8(std::string_view utf8);
bool isValidUtf8(std::string_view text);
// Valid UTF-8 that holds at least one multibyte sequence (or starts with a byte-order
// mark): how a source file or skin file without declaration is told apart from cp932.
bool looksLikeUtf8(std::string_view text);

// Makes `page` the current code page while it lives: a host running engines of different
// code pages on one thread enters each one's page before any of its work.
class TCodePageScope {
 public:
  explicit TCodePageScope(CodePage page) : saved_(current()) { setCurrent(page); }
  ~TCodePageScope() { setCurrent(saved_); }
  TCodePageScope(const TCodePageScope&) = delete;
  TCodePageScope& operator=(const TCodePageScope&) = delete;

 private:
  CodePage saved_;
};

}  // namespace codepage
}  // namespace scrivel
