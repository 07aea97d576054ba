/*
 * Percent-encodes byte strings and decodes them again. The three encoders share one loop,
 * encode(), and differ only in the extra characters they keep and in how they write a space.
 * decode() first looks for a complete escape with hasEscape() and only then translates, so plain
 * text passes through untouched.
 */
#include "script/stdlib/uri_codec.h"

namespace scrivel::uri {
namespace {

enum class Space { Plus, Percent };

constexpr std::string_view kUnreserved = "!'()*-._";
constexpr std::string_view kUriReserved = ";/?:@&=+,#";

bool isAlnum(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string encode(std::string_view text, std::string_view extraSafe, Space space) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // Unsigned, because a negative char would give a negative index into the digits: byte 0xE3
    // becomes "%E3".
    const auto c = static_cast<unsigned char>(ch);
    if (isAlnum(c) || kUnreserved.find(ch) != std::string_view::npos ||
        extraSafe.find(ch) != std::string_view::npos) {
      out.push_back(ch);
    } else if (c == ' ' && space == Space::Plus) {
      out.push_back('+');
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

bool hasEscape(std::string_view text) {
  // Written as a sum because size() - 2 would wrap around for texts shorter than two bytes.
  for (std::size_t i = 0; i + 2 < text.size(); ++i)
    if (text[i] == '%' && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) return true;
  return false;
}

}  // namespace

std::string escape(std::string_view text) { return encode(text, "", Space::Plus); }
std::string encodeUri(std::string_view text) { return encode(text, kUriReserved, Space::Percent); }
std::string encodeUriComponent(std::string_view text) { return encode(text, "", Space::Percent); }

std::string decode(std::string_view text, Plus plus) {
  // With Plus::Space, "a+b" stays as it is, while "a+b%20c" becomes "a b c".
  if (!hasEscape(text)) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Comes before the hexadecimal case, so "%%41" gives "%41"; otherwise "%4" would be taken as a
    // failed escape.
    if (c == '%' && i + 1 < text.size() && text[i + 1] == '%') {
      out.push_back('%');
      ++i;
    } else if (c == '%' && i + 2 < text.size()) {
      const int high = hexValue(text[i + 1]);
      const int low = hexValue(text[i + 2]);
      out.push_back(high >= 0 && low >= 0 ? static_cast<char>(high * 16 + low) : '\0');
      i += 2;
    } else if (c == '+' && plus == Plus::Space) {
      out.push_back(' ');
    } else {
      // Also takes a "%" with fewer than two characters after it, such as a final "%4".
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace scrivel::uri
