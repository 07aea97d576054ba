/*
 * Turns double-byte runs into Base64 encoded words and back. Encoding takes Shift_JIS, but
 * decoding leaves JIS bytes in the text, so the two are not inverses without a further conversion.
 */
#include "script/stdlib/mime_header.h"

#include "script/core/code_page.h"
#include "script/stdlib/base64.h"
#include "script/stdlib/japanese_code.h"

namespace scrivel {
namespace {

constexpr std::string_view kWordStart = "=?ISO-2022-JP?B?";
constexpr std::string_view kWordEnd = "?=";

// Changes ASCII letters only, independent of the C locale.
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::size_t findIgnoringCase(std::string_view text, std::string_view what, std::size_t from) {
  for (std::size_t i = from; i + what.size() <= text.size(); ++i) {
    std::size_t k = 0;
    while (k < what.size() && upper(text[i + k]) == upper(what[k])) ++k;
    if (k == what.size()) return i;
  }
  return std::string_view::npos;
}

// A lead byte at the very end has no trail byte and counts as single, so the encoder copies it.
bool isDoubleByteAt(std::string_view text, std::size_t i) {
  return i + 1 < text.size() && codepage::isLeadByte(static_cast<unsigned char>(text[i]));
}

}  // namespace

std::string EncodeMimeHeader(std::string_view sjis) {
  std::string out;
  for (std::size_t i = 0; i < sjis.size();) {
    if (!isDoubleByteAt(sjis, i)) {
      out += sjis[i++];
      continue;
    }
    const std::size_t start = i;
    while (isDoubleByteAt(sjis, i)) i += 2;
    out += kWordStart;
    out += Base64Encode(SjisToJis(sjis.substr(start, i - start)));
    out += kWordEnd;
  }
  return out;
}

std::string DecodeMimeHeader(std::string_view header) {
  std::string text(header);
  std::size_t from = 0;
  for (std::size_t at; (at = findIgnoringCase(text, kWordStart, from)) != std::string::npos;) {
    text.erase(at, kWordStart.size());
    // The end is looked for after the marker: a "?=" earlier in the header is no end.
    const std::size_t end = text.find(kWordEnd, at);
    // With the marker gone, `at` is the start of the payload. If no end follows, the marker stays
    // removed and the remaining text is kept as it is.
    from = at;
    if (end == std::string::npos) continue;
    std::string decoded = Base64Decode(std::string_view(text).substr(at, end - at)) + "\x1B(J";
    text.replace(at, end - at + kWordEnd.size(), decoded);
    // Continues behind the decoded bytes, so that they are not searched for markers themselves.
    from = at + decoded.size();
  }
  return text;
}

}  // namespace scrivel
