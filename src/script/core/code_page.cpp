/*
 * Walks byte strings character by character and converts them to and from UTF-8, under one
 * process-wide code page. The walking functions read that page on each call and must begin at a
 * character start, because a cp932 trail byte can look like ASCII or like a lead byte. Conversion
 * returns ASCII unchanged; other text goes through a per-thread iconv converter under cp932, or
 * through a validity pass that replaces bad bytes under UTF-8.
 */
#include "script/core/code_page.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iconv.h>

namespace scrivel::codepage {
namespace {

CodePage g_current = CodePage::Cp932;

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::size_t utf8SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  // Continuation bytes cannot start a character, 0xC0 and 0xC1 could only start overlong forms,
  // and 0xF5 upwards would pass U+10FFFF.
  return 0;
}

// Length of the valid UTF-8 sequence at `pos`, 0 when the bytes there are not one.
std::size_t validUtf8At(std::string_view text, std::size_t pos) {
  auto lead = static_cast<unsigned char>(text[pos]);
  std::size_t n = utf8SequenceLength(lead);
  if (n == 0 || pos + n > text.size()) return 0;
  for (std::size_t i = 1; i < n; ++i)
    if ((static_cast<unsigned char>(text[pos + i]) & 0xC0) != 0x80) return 0;
  // A one-byte character at the very end has no second byte; its own byte stands in, and none of
  // the lead checks below match it.
  auto second = static_cast<unsigned char>(text[pos + 1 < text.size() ? pos + 1 : pos]);
  if (lead == 0xE0 && second < 0xA0) return 0;  // overlong
  if (lead == 0xED && second > 0x9F) return 0;  // surrogates
  if (lead == 0xF0 && second < 0x90) return 0;  // overlong
  if (lead == 0xF4 && second > 0x8F) return 0;  // beyond U+10FFFF
  return n;
}

// One converter per direction, opened on first use and kept for the process.
class Converter {
 public:
  Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
  ~Converter() {
    if (handle_ != reinterpret_cast<iconv_t>(-1)) iconv_close(handle_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts `in`; a sequence the converter rejects is skipped by `skip(text, pos)`
  // bytes and replaced by `replacement`.
  template <typename Skip>
  std::string run(std::string_view in, std::string_view replacement, Skip skip) {
    std::string out;
    out.reserve(in.size() * 3 / 2 + 4);
    if (handle_ == reinterpret_cast<iconv_t>(-1)) {
      // Without a converter the text passes through unconverted.
      out.assign(in);
      return out;
    }
    // The converter is kept between calls, so any state left by an earlier text is cleared first.
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    std::size_t pos = 0;
    char buffer[4096];
    while (pos < in.size()) {
      char* src = const_cast<char*>(in.data() + pos);
      std::size_t srcLeft = in.size() - pos;
      char* dst = buffer;
      std::size_t dstLeft = sizeof buffer;
      std::size_t rc = iconv(handle_, &src, &srcLeft, &dst, &dstLeft);
      // Taken before the result is examined: iconv may have converted a good part of the input
      // before it stopped.
      out.append(buffer, static_cast<std::size_t>(dst - buffer));
      pos = static_cast<std::size_t>(src - in.data());
      if (rc != static_cast<std::size_t>(-1)) continue;
      // Only the buffer is full; the next round carries on at `pos`.
      if (errno == E2BIG) continue;
      out.append(replacement);
      // `skip` must return at least 1, or the loop would stay at the same bad bytes.
      pos += skip(in, pos);
      iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
  }

 private:
  iconv_t handle_;
};

Converter& nativeToUtf8() {
  // One per thread, because an iconv handle carries state and cannot serve two threads at once.
  static thread_local Converter c("UTF-8", "CP932");
  return c;
}

Converter& utf8ToNative() {
  // With TRANSLIT, iconv may put a similar character in place of one that cp932 lacks, so "?" is
  // left for what it still rejects.
  static thread_local Converter c("CP932//TRANSLIT", "UTF-8");
  return c;
}

}  // namespace

CodePage current() { return g_current; }
void setCurrent(CodePage page) { g_current = page; }

// `out` is written only on a match, so a caller's default survives an unknown name.
bool parse(std::string_view name, CodePage& out) {
  for (auto n : {"cp932", "shift_jis", "sjis", "shift-jis"})
    if (equalsIgnoreCase(name, n)) return out = CodePage::Cp932, true;
  for (auto n : {"utf-8", "utf8"})
    if (equalsIgnoreCase(name, n)) return out = CodePage::Utf8, true;
  return false;
}

bool isLeadByte(unsigned char byte) {
  if (g_current == CodePage::Utf8) return byte >= 0xC2 && byte <= 0xF4;
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

std::size_t charLength(std::string_view text, std::size_t pos) {
  if (pos >= text.size()) return 0;
  auto lead = static_cast<unsigned char>(text[pos]);
  if (g_current == CodePage::Utf8) {
    std::size_t n = validUtf8At(text, pos);
    return n == 0 ? 1 : n;
  }
  // The follower is not checked here: a cp932 lead byte takes whatever byte comes next, and counts
  // as 1 only at the end of the text.
  return isLeadByte(lead) && pos + 1 < text.size() ? 2 : 1;
}

namespace {

// Bytes below 0x80 from `pos` on, at most `limit`: single-byte characters in every code
// page, so walks over long texts skip them eight at a time.
std::size_t asciiRun(std::string_view text, std::size_t pos, std::size_t limit) {
  std::size_t n = 0;
  for (std::uint64_t word; n + 8 <= limit; n += 8) {
    std::memcpy(&word, text.data() + pos + n, 8);
    // The mask tests the top bit of all eight bytes at once. A word that fails is left to the byte
    // loop, which finds where the run ends. For ten ASCII bytes and then 0x82, one word gives 8
    // and the loop adds 2.
    if (word & 0x8080808080808080ull) break;
  }
  while (n < limit && static_cast<unsigned char>(text[pos + n]) < 0x80) ++n;
  return n;
}

}  // namespace

std::size_t charCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t run = asciiRun(text, pos, text.size() - pos);
    count += run;
    pos += run;
    if (pos < text.size()) {
      pos += charLength(text, pos);
      ++count;
    }
  }
  return count;
}

std::size_t byteOffset(std::string_view text, std::size_t index) { return byteOffsetFrom(text, 0, 0, index); }

std::size_t byteOffsetFrom(std::string_view text, std::size_t knownIndex, std::size_t knownPos, std::size_t index) {
  std::size_t pos = knownPos;
  // `index` becomes the number of characters still to pass. It must not be below `knownIndex`, or
  // the unsigned subtraction wraps and the walk runs to the end.
  index -= knownIndex;
  while (pos < text.size() && index > 0) {
    // Capped at the characters still wanted, as each ASCII byte is one character and the run must
    // not overshoot the target.
    const std::size_t run = asciiRun(text, pos, std::min(index, text.size() - pos));
    pos += run;
    index -= run;
    if (pos < text.size() && index > 0) {
      pos += charLength(text, pos);
      --index;
    }
  }
  return pos;
}

bool isTrailPosition(std::string_view text, std::size_t pos) {
  // The byte at `pos` cannot tell by itself, so the walk starts at 0. In cp932, for 0x83 0x41
  // 0x42, the first step lands on 2: position 1 was jumped over and is a trail, position 2 is not.
  std::size_t at = 0;
  while (at < pos && at < text.size()) at += charLength(text, at);
  return at > pos;
}

namespace {

// ASCII is the same in both code pages and UTF-8: most texts need no converter (opening
// one loads the system's conversion module).
bool isAscii(std::string_view text) { return asciiRun(text, 0, text.size()) == text.size(); }

}  // namespace

std::string toUtf8(std::string_view native) {
  if (isAscii(native)) return std::string(native);
  if (g_current == CodePage::Utf8) {
    std::string out;
    for (std::size_t pos = 0; pos < native.size();) {
      std::size_t n = validUtf8At(native, pos);
      if (n == 0) {
        out += "\xEF\xBF\xBD";
        ++pos;
      } else {
        out.append(native.substr(pos, n));
        pos += n;
      }
    }
    return out;
  }
  // A lead byte whose follower is no trail byte is dropped alone, so the follower survives.
  return nativeToUtf8().run(native, "\xEF\xBF\xBD", [](std::string_view t, std::size_t p) {
    if (charLength(t, p) < 2) return std::size_t{1};
    auto trail = static_cast<unsigned char>(t[p + 1]);
    bool valid = (trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC);
    return valid ? std::size_t{2} : std::size_t{1};
  });
}

std::string fromUtf8(std::string_view utf8) {
  // Under the UTF-8 page there is nothing to convert, but toUtf8 still replaces invalid bytes,
  // with U+FFFD rather than "?".
  if (isAscii(utf8) || g_current == CodePage::Utf8) return toUtf8(utf8);
  return utf8ToNative().run(utf8, "?", [](std::string_view t, std::size_t p) -> std::size_t {
    // Skipping the whole sequence gives one "?" for each character that cannot be converted, not
    // one per byte.
    std::size_t n = validUtf8At(t, p);
    return n == 0 ? 1 : n;
  });
}

bool isValidUtf8(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t n = validUtf8At(text, pos);
    if (n == 0) return false;
    pos += n;
  }
  return true;
}

bool looksLikeUtf8(std::string_view text) {
  // The mark alone decides; the rest of the text is not checked.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") return true;
  bool multibyte = false;
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t n = validUtf8At(text, pos);
    if (n == 0) return false;
    multibyte = multibyte || n > 1;
    pos += n;
  }
  // Still false for plain ASCII and for an empty text, which say nothing about the encoding.
  return multibyte;
}

}  // namespace scrivel::codepage
