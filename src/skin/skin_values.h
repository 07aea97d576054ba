#pragma once
// Conversions of skin property texts, shared by the loader and the host objects.
// All texts are code-page strings.

#include <QColor>
#include <QFont>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tavolin {

// A 24-bit colour: red in the low byte, green in the next, blue in the third.
using TColor = std::uint32_t;
constexpr TColor kMagenta = 0xFF00FF;

// A property value the skin cannot be built with.
class SkinValueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Decimal with an optional sign; a leading "$" (after the sign) marks hexadecimal digits.
int ParseSkinInteger(std::string_view text);
// "true"/"false" in any letter case, or a number (0 is false).
bool ParseSkinBoolean(std::string_view text);
// Opacity 0..255: the integer taken modulo 256.
int ParseOpacity(std::string_view text);

// Flags act only on one word and leave the default for anything else.
enum class FlagWord { False, True };
bool FlagSays(std::string_view text, FlagWord word);

// "#RRGGBB"; shorter text is magenta, a non-hexadecimal character an error.
TColor WebColorToColor(std::string_view text);
std::string ColorToWebColor(TColor color);
QColor ToQColor(TColor color);

// The style words of "[bold,italic,underline,strikeout]" found in `text`.
struct FontStyleWords {
  bool bold = false, italic = false, underline = false, strikeout = false;
};
FontStyleWords ParseFontStyle(std::string_view text);
// The window's form: clears the font's style, then sets the words found.
void TextToFontStyle(QFont& font, std::string_view text);
// The text and text area form: adds the words found to the font's style.
void AddFontStyle(QFont& font, std::string_view text);

std::string LowerAscii(std::string_view text);
std::string TrimAscii(std::string_view text);

}  // namespace tavolin
