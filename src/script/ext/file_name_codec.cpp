/*
 * Turns a name into a single path component and back. encode converts to UTF-8 and then escapes;
 * decode undoes the two steps in the opposite order.
 */
#include "script/ext/file_name_codec.h"

#include "script/core/code_page.h"

namespace scrivel::filename {
namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string encode(std::string_view name) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  const std::string utf8 = codepage::toUtf8(name);
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    // Tested on UTF-8 bytes, where these values cannot be part of a longer character. ".a/b"
    // becomes "%2Ea%2Fb"; a dot further on stays.
    if (c == '%' || c == '/' || (c == '.' && i == 0)) {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string decode(std::string_view file) {
  std::string out;
  for (std::size_t i = 0; i < file.size(); ++i) {
    // Both digits must lie inside the string, so a final "%2" is copied unchanged.
    if (file[i] == '%' && i + 2 < file.size() && hexDigit(file[i + 1]) >= 0 && hexDigit(file[i + 2]) >= 0) {
      out += static_cast<char>(hexDigit(file[i + 1]) * 16 + hexDigit(file[i + 2]));
      i += 2;
    } else {
      out += file[i];
    }
  }
  return codepage::fromUtf8(out);
}

}  // namespace scrivel::filename
