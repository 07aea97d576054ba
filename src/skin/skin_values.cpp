/*
 * Turns the text of skin attributes into integers, flags, colours and font styles. Malformed
 * numbers and colours with a bad digit throw SkinValueError quoting the text, while unknown style
 * words are passed over. Numeric booleans and opacities go through ParseSkinInteger, so they share
 * its syntax and its errors' origin.
 */
#include "skin/skin_values.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <vector>

namespace tavolin {

std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  // The cast matters: tolower is undefined for negative values other than EOF, which bytes above
  // 127 can become in a signed char.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

std::string TrimAscii(std::string_view text) {
  // Compared as unsigned, so control characters count as blank but bytes above 127 do not.
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

// Accepts an optional sign, then an optional `$` for hexadecimal: "-$10" is -16. Blanks are not
// skipped, so " 5" throws.
int ParseSkinInteger(std::string_view text) {
  std::string_view digits = text;
  bool negative = false;
  if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  int base = 10;
  if (!digits.empty() && digits.front() == '$') {
    base = 16;
    digits.remove_prefix(1);
  }
  long long value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
  // Hexadecimal gives the bit pattern of a 32-bit word ("$FFFFFFFF" is -1).
  long long limit = base == 16 ? 0xFFFFFFFFLL : 0x80000000LL;
  // from_chars would itself take a minus, so a second sign as in "--5" is refused here. Decimal
  // 2147483648 passes only with a minus, since the positive range ends one lower.
  if (digits.empty() || digits.front() == '-' || digits.front() == '+' || error != std::errc() ||
      end != digits.data() + digits.size() || value > limit || (base == 10 && !negative && value == limit)) {
    throw SkinValueError("'" + std::string(text) + "' is not a valid integer value");
  }
  // Wrapped to a 32-bit word (C++20 conversions are modular).
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(negative ? -value : value));
}

bool ParseSkinBoolean(std::string_view text) {
  std::string lower = LowerAscii(text);
  if (lower == "true") return true;
  if (lower == "false") return false;
  try {
    // Any non-zero number is true, "-1" included; the integer error is replaced so the message
    // speaks of a boolean.
    return ParseSkinInteger(text) != 0;
  } catch (const SkinValueError&) {
    throw SkinValueError("'" + std::string(text) + "' is not a valid boolean value");
  }
}

// The remainder keeps the sign in C++, so 256 is added and reduced again: 300 gives 44 and -1
// gives 255.
int ParseOpacity(std::string_view text) { return ((ParseSkinInteger(text) % 256) + 256) % 256; }

// Numbers do not count here: "1" matches neither word, and nothing throws.
bool FlagSays(std::string_view text, FlagWord word) {
  return LowerAscii(text) == (word == FlagWord::True ? "true" : "false");
}

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Wraps at 32 bits like the colour word it fills.
std::uint32_t hexValue(std::string_view digits) {
  std::uint32_t value = 0;
  for (char c : digits) value = (value << 4) | static_cast<std::uint32_t>(hexDigit(c));
  return value;
}

}  // namespace

// Red sits in the low byte: "#FF8000" gives 0x0080FF. Under six digits the result is kMagenta,
// even if they are not hexadecimal. With eight, "11223344" gives 0x33442211, so the blue byte is
// 44.
TColor WebColorToColor(std::string_view text) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  if (text.size() < 6) return kMagenta;
  for (char c : text) {
    // hexValue relies on this check, because hexDigit returns -1 for anything else.
    if (hexDigit(c) < 0) throw SkinValueError("'" + std::string(text) + "' is not a valid colour");
  }
  // RR and GG, then the blue digits with any further digits below them.
  return hexValue(text.substr(0, 2)) | (hexValue(text.substr(2, 2)) << 8) | (hexValue(text.substr(4)) << 16);
}

std::string ColorToWebColor(TColor color) {
  // Room for '#', six digits and the terminating null; the masks hold each part to two digits.
  char text[8];
  std::snprintf(text, sizeof text, "#%.2X%.2X%.2X", color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
  return text;
}

QColor ToQColor(TColor color) {
  return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

namespace {

// Only text in front of a bracket counts: "[bold,italic]" gives "bold,italic".
std::string bracketedPart(const std::string& text) {
  // Each bracket keeps the piece before it and the tail is dropped, so "bold" without brackets
  // gives nothing.
  std::string kept;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '[' || text[i] == ']') {
      kept += text.substr(start, i - start);
      start = i + 1;
    }
  }
  return kept;
}

// Words split at commas and blanks; a double-quoted word may hold either.
std::vector<std::string> styleWords(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  // `any` records a quote, so "" still yields an empty word, while the blank in "bold, italic"
  // adds none.
  bool quoted = false, any = false;
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if (!quoted && (c == ',' || c == ' ')) {
      if (any || !word.empty()) words.push_back(TrimAscii(word));
      word.clear();
      any = false;
    } else {
      word += c;
    }
  }
  if (any || !word.empty()) words.push_back(TrimAscii(word));
  return words;
}

}  // namespace

FontStyleWords ParseFontStyle(std::string_view text) {
  FontStyleWords found;
  for (const std::string& word : styleWords(bracketedPart(TrimAscii(LowerAscii(text))))) {
    if (word == "bold") found.bold = true;
    if (word == "italic") found.italic = true;
    if (word == "underline") found.underline = true;
    if (word == "strikeout") found.strikeout = true;
  }
  return found;
}

void AddFontStyle(QFont& font, std::string_view text) {
  FontStyleWords words = ParseFontStyle(text);
  if (words.bold) font.setBold(true);
  if (words.italic) font.setItalic(true);
  if (words.underline) font.setUnderline(true);
  if (words.strikeout) font.setStrikeOut(true);
}

// Clears all four styles first, because AddFontStyle only switches styles on.
void TextToFontStyle(QFont& font, std::string_view text) {
  font.setBold(false);
  font.setItalic(false);
  font.setUnderline(false);
  font.setStrikeOut(false);
  AddFontStyle(font, text);
}

}  // namespace tavolin
