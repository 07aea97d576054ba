/*
 * Carries out text operations whose positions count characters while the data is bytes. A position
 * is first normalised or clamped against the character count, then turned into a byte offset, and
 * only then is the text cut or changed. Functions that take a TJString use its own count and
 * offset lookup; those on plain strings walk the bytes through the codepage helpers. Searches
 * share one walker that rejects hits inside a double-byte character.
 */
#include "script/stdlib/string_text.h"

#include <algorithm>
#include <vector>

#include "script/core/code_page.h"

namespace scrivel::stringtext {
namespace {

// Characters of a plain byte view (no kept count).
std::int64_t charCount(std::string_view s) { return static_cast<std::int64_t>(codepage::charCount(s)); }

// Byte offsets of every character start, with the text size as the last entry.
std::vector<std::size_t> boundaries(std::string_view s) {
  // Character i spans b[i] up to b[i + 1], which is why the text size is added as a last entry.
  // The reserve covers the worst case, where each byte is a character.
  std::vector<std::size_t> b;
  b.reserve(s.size() + 1);
  for (std::size_t i = 0; i < s.size(); i += codepage::charLength(s, i)) b.push_back(i);
  b.push_back(s.size());
  return b;
}

// Expects low <= high; otherwise high wins.
std::int64_t clamp(std::int64_t v, std::int64_t low, std::int64_t high) { return std::min(std::max(v, low), high); }

// Characters [from, to) of `s`, both already within 0 ... length.
std::string characters(const TJString& s, std::int64_t from, std::int64_t to) {
  // Crossed or equal ends give an empty text here, which slice relies on when its end lies before
  // its start.
  if (from >= to) return {};
  const std::size_t begin = s.CharOffset(static_cast<std::size_t>(from));
  const std::size_t end = s.CharOffset(static_cast<std::size_t>(to));
  return std::string(s.View().substr(begin, end - begin));
}

// Visits every occurrence of `search` that starts on a character boundary at or after
// character `fromChar`, with its character index and byte offset, until `visit` says stop.
// One forward walk over the characters, so a search stays linear in the text; a text of
// single-byte characters needs no walk.
template <typename Visit>
void forEachOccurrence(const TJString& text, std::string_view search, std::int64_t fromChar, Visit visit) {
  if (search.empty()) return;
  const std::string_view s = text.View();
  // fromChar must lie within the text. indexOf checks this beforehand, and lastIndexOf passes 0.
  std::size_t boundary = text.CharOffset(static_cast<std::size_t>(fromChar));
  if (text.SingleByte()) {
    for (std::size_t p = FindBytes(s, search, boundary); p != std::string_view::npos; p = FindBytes(s, search, p + 1)) {
      if (!visit(static_cast<std::int64_t>(p), p)) return;
    }
    return;
  }
  std::int64_t index = fromChar;
  // The search resumes one byte after a hit, not after the whole match, so overlapping occurrences
  // are seen: "aa" in "aaa" is visited at 0 and at 1.
  for (std::size_t p = FindBytes(s, search, boundary); p != std::string_view::npos; p = FindBytes(s, search, p + 1)) {
    // Moves the boundary up to the hit. If it steps over p, the hit began on a trail byte and is
    // skipped. In Shift_JIS, searching 83 5C 5C for the byte 5C hits offset 1, where the boundary
    // has jumped to 2, and then offset 2, which is reported as character 1.
    while (boundary < p) {
      boundary += codepage::charLength(s, boundary);
      ++index;
    }
    if (boundary == p && !visit(index, p)) return;
  }
}

bool isLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
unsigned char folded(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }
int sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

std::int64_t length(const TJString& s) { return static_cast<std::int64_t>(s.CharCount()); }

std::string charAt(const TJString& s, std::int64_t pos) {
  // Negative positions have no character here; counting from the end is done by element.
  if (pos < 0 || pos >= length(s)) return {};
  const std::size_t begin = s.CharOffset(static_cast<std::size_t>(pos));
  return std::string(s.View().substr(begin, codepage::charLength(s.View(), begin)));
}

std::optional<std::int64_t> charCodeAt(const TJString& s, std::int64_t pos) {
  const std::string c = charAt(s, pos);
  if (c.empty()) return std::nullopt;
  std::int64_t code = 0;
  // Puts the lead byte in the high place: 82 A0 gives 130 * 256 + 160 = 33440.
  for (unsigned char byte : c) code = code * 256 + byte;
  return code;
}

void appendCharCode(std::string& out, std::int64_t code) {
  // Higher bits are dropped, so 65601 gives the same byte as 65. A code below 256 adds one byte,
  // and 33440 adds 82 A0, the reverse of charCodeAt.
  const auto bits = static_cast<std::uint16_t>(code & 0xFFFF);
  if (bits >> 8) out += static_cast<char>(bits >> 8);
  out += static_cast<char>(bits & 0xFF);
}

std::int64_t indexOf(const TJString& s, std::string_view search, std::int64_t from) {
  const std::int64_t start = std::max<std::int64_t>(from, 0);
  // Besides giving the answer for a start past the end, this keeps the walker's starting offset
  // within the text.
  if (start >= length(s)) return -1;
  std::int64_t found = -1;
  forEachOccurrence(s, search, start, [&](std::int64_t index, std::size_t) { return found = index, false; });
  return found;
}

std::int64_t lastIndexOf(const TJString& s, std::string_view search, std::optional<std::int64_t> from) {
  // Only the first from + length(search) characters take part.
  std::size_t limit = s.Size();
  // With from = 2 and a search text of two characters, the limit is the offset of character 4: a
  // hit at 2 ends there and counts, a hit at 3 does not.
  if (from && *from >= 0) limit = s.CharOffset(static_cast<std::size_t>(*from) + codepage::charCount(search));
  std::int64_t found = -1;
  forEachOccurrence(s, search, 0, [&](std::int64_t index, std::size_t byte) {
    // Hits come in rising order and have equal length, so once one passes the limit all later ones
    // do too and the walk can stop.
    if (byte + search.size() > limit) return false;
    found = index;
    return true;
  });
  return found;
}

std::string slice(const TJString& s, std::int64_t start, std::optional<std::int64_t> end) {
  const std::int64_t n = length(s);
  // Adds the length to a negative position before clamping: with five characters, slice(-3, -1)
  // becomes 2 to 4, and -10 becomes 0.
  const auto fromEnd = [n](std::int64_t v) { return clamp(v < 0 ? v + n : v, 0, n); };
  return characters(s, fromEnd(start), fromEnd(end.value_or(n)));
}

std::string substr(const TJString& s, std::int64_t start, std::optional<std::int64_t> count) {
  const std::int64_t n = length(s);
  const std::int64_t from = clamp(start, 0, n);
  if (count && *count <= 0) return {};
  // Capping count at n first keeps the sum small. A negative start was clamped to 0 rather than
  // counted from the end.
  const std::int64_t to = count ? clamp(from + std::min(*count, n), 0, n) : n;
  return characters(s, from, to);
}

std::string substring(const TJString& s, std::int64_t start, std::optional<std::int64_t> end) {
  const std::int64_t n = length(s);
  std::int64_t a = clamp(start, 0, n);
  std::int64_t b = clamp(end.value_or(n), 0, n);
  // Crossed ends are swapped, so substring(4, 1) of "hello" gives "ell" where slice(4, 1) gives
  // nothing.
  if (a > b) std::swap(a, b);
  return characters(s, a, b);
}

std::string reverse(std::string_view s) {
  const auto b = boundaries(s);
  std::string out;
  out.reserve(s.size());
  // Starts at the last character and copies each one whole, so double-byte characters keep their
  // byte order. For an empty text b holds one entry and the loop does not run.
  for (std::size_t c = b.size() - 1; c-- > 0;) out.append(s.substr(b[c], b[c + 1] - b[c]));
  return out;
}

std::string multiply(std::string_view s, std::int64_t count) {
  std::string out;
  if (s.empty() || count <= 0) return out;
  // There is no upper limit here; DoMultiply checks the size before it calls.
  out.reserve(s.size() * static_cast<std::size_t>(count));
  for (std::int64_t i = 0; i < count; ++i) out.append(s);
  return out;
}

std::string trim(std::string_view s, TrimSide side) {
  // The unsigned cast matters where char is signed: without it, bytes from 0x80 up would be
  // negative and count as blank.
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
  std::size_t begin = 0, end = s.size();
  if (side != TrimSide::Right)
    while (begin < end && blank(s[begin])) ++begin;
  if (side != TrimSide::Left)
    while (end > begin && blank(s[end - 1])) --end;
  return std::string(s.substr(begin, end - begin));
}

std::string changeCase(std::string_view s, LetterCase to) {
  std::string out(s);
  for (std::size_t i = 0; i < out.size();) {
    // Steps by whole characters because a trail byte can have the value of a letter, such as 41 in
    // Shift_JIS, and changing it would turn the character into another one.
    const std::size_t n = codepage::charLength(out, i);
    if (n == 1) {
      const auto c = static_cast<unsigned char>(out[i]);
      if (to == LetterCase::Lower && c >= 'A' && c <= 'Z') out[i] = static_cast<char>(c + 32);
      if (to == LetterCase::Upper && c >= 'a' && c <= 'z') out[i] = static_cast<char>(c - 32);
    }
    i += n;
  }
  return out;
}

int localeCompare(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    // Case is folded only when both bytes are letters; a letter against a digit or sign compares
    // by its raw value.
    const bool letters = isLetter(x) && isLetter(y);
    const unsigned char p = letters ? folded(x) : x, q = letters ? folded(y) : y;
    if (p != q) return p < q ? -1 : 1;
  }
  // Length decides before case does, so "AB" sorts before "abc".
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  // Same letters apart from case: the first lower-case letter sorts first.
  for (std::size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return sign(static_cast<unsigned char>(b[i]) - static_cast<unsigned char>(a[i]));
  return 0;
}

std::optional<std::string> element(const TJString& s, std::int64_t index) {
  const std::int64_t n = length(s);
  // With five characters, -1 becomes 4, while -6 becomes -1 and is rejected.
  const std::int64_t i = index < 0 ? index + n : index;
  if (i < 0 || i >= n) return std::nullopt;
  return charAt(s, i);
}

bool replaceElement(std::string& s, std::int64_t index, std::string_view value) {
  const std::int64_t n = charCount(s);
  const std::int64_t i = index < 0 ? index + n : index;
  // The range check has to be here, since replaceRange silently does nothing for a start past the
  // end and the caller could not report an error.
  if (i < 0 || i >= n) return false;
  replaceRange(s, i, i + 1, value);
  return true;
}

void replaceRange(std::string& s, std::int64_t a, std::int64_t b, std::string_view value) {
  const std::int64_t n = charCount(s);
  if (a < 0) a += n;
  if (b < 0) b += n;
  a = std::max<std::int64_t>(a, 0);
  // A start at the end is refused too, so this cannot append, and an empty text never changes.
  if (a >= n) return;
  // Raising b to at least a makes the replaced span empty when the ends cross, which turns the
  // write into an insertion at a.
  b = clamp(b, a, n);
  const std::size_t begin = codepage::byteOffset(s, static_cast<std::size_t>(a));
  const std::size_t end = codepage::byteOffset(s, static_cast<std::size_t>(b));
  s.replace(begin, end - begin, value);
}

}  // namespace scrivel::stringtext
