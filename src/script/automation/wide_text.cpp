/*
 * Converts between code-page text and wide strings, with UTF-8 as the step between. ToWide decodes
 * one code point into each wchar_t, and FromWide encodes each wchar_t back as one to four bytes.
 */
#include "script/automation/wide_text.h"

#include "script/core/code_page.h"

namespace scrivel::automation {

std::wstring ToWide(std::string_view native) {
  const std::string utf8 = codepage::toUtf8(native);
  std::wstring out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // The lead byte tells how many bytes follow, and the shifted mask keeps its payload bits: C3
    // A9 has one trailing byte, so 3 shifted by 6 plus 0x29 gives 0xE9.
    const int trail = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    char32_t c = trail == 0 ? lead : lead & (0x3F >> trail);
    std::size_t j = i + 1;
    // The bound on j ends a sequence cut off by the end of the text.
    for (int k = 0; k < trail && j < utf8.size(); ++k, ++j) c = (c << 6) | (static_cast<unsigned char>(utf8[j]) & 0x3F);
    out.push_back(static_cast<wchar_t>(c));
    i = j;
  }
  return out;
}

std::string FromWide(const wchar_t* text) {
  // Null gives an empty text; otherwise reading stops at the first zero character.
  if (!text) return {};
  std::string utf8;
  for (; *text; ++text) {
    const auto c = static_cast<char32_t>(*text);
    if (c < 0x80) {
      utf8 += static_cast<char>(c);
    } else if (c < 0x800) {
      utf8 += static_cast<char>(0xC0 | (c >> 6));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      // Three bytes carry 4, 6 and 6 bits: 0x20AC becomes E2 82 AC.
      utf8 += static_cast<char>(0xE0 | (c >> 12));
      utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      utf8 += static_cast<char>(0xF0 | (c >> 18));
      utf8 += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return codepage::fromUtf8(utf8);
}

}  // namespace scrivel::automation
