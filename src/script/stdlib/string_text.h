#pragma once
// The text operations of the String class on byte strings of the process code page. Every
// position and count is in characters (a lead byte and its trail byte are one character);
// a position at or past the end has no character. Single characters are found through the
// text's own count and last position (TJString), so that a loop over a long text is linear.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "script/core/byte_string.h"

namespace scrivel::stringtext {

std::int64_t length(const TJString& s);
// The character at `pos`, "" when there is none.
std::string charAt(const TJString& s, std::int64_t pos);
// A single-byte character's byte, or lead * 256 + trail; nullopt when there is no character.
std::optional<std::int64_t> charCodeAt(const TJString& s, std::int64_t pos);
// The byte, or the two bytes high first, of the low 16 bits of `code`.
void appendCharCode(std::string& out, std::int64_t code);

// Occurrences count only when they start on a character boundary; "" is never found.
std::int64_t indexOf(const TJString& s, std::string_view search, std::int64_t from);
// The last occurrence starting at or before `from` (anywhere when nullopt or negative).
std::int64_t lastIndexOf(const TJString& s, std::string_view search, std::optional<std::int64_t> from);

std::string slice(const TJString& s, std::int64_t start, std::optional<std::int64_t> end);
std::string substr(const TJString& s, std::int64_t start, std::optional<std::int64_t> count);
std::string substring(const TJString& s, std::int64_t start, std::optional<std::int64_t> end);

std::string reverse(std::string_view s);
// "" for a count <= 0.
std::string multiply(std::string_view s, std::int64_t count);

enum class TrimSide { Both, Left, Right };
// Removes bytes <= 0x20; the full-width space is a character, not blank.
std::string trim(std::string_view s, TrimSide side);

enum class LetterCase { Lower, Upper };
// Single-byte letters only; double-byte characters keep both bytes.
std::string changeCase(std::string_view s, LetterCase to);
// -1, 0 or 1: letters compare alphabetically first, a lower-case letter before its
// capital, then by bytes.
int localeCompare(std::string_view a, std::string_view b);

// Element access: a negative index counts from the end; nullopt when outside the text.
std::optional<std::string> element(const TJString& s, std::int64_t index);
// s[index] = value; false (and no change) when the index is outside the text.
bool replaceElement(std::string& s, std::int64_t index, std::string_view value);
// s[a, b] = value: characters a up to b replaced (negative counts from the end; b <= a
// inserts at a); nothing changes when a lies at or past the end.
void replaceRange(std::string& s, std::int64_t a, std::int64_t b, std::string_view value);

}  // namespace scrivel::stringtext
