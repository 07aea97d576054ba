#pragma once
// Width and kana mappings of Shift_JIS text for the Japanese locale: ASCII and half-width
// katakana to their full-width forms and back, hiragana to katakana and back. The tables
// are our own; characters without a counterpart are copied.

#include <cstdint>
#include <string>
#include <string_view>

namespace scrivel {

enum class WidthMapping { FullWidth, HalfWidth, Hiragana, Katakana };

// The result ends at the first zero byte of the mapped text.
std::string MapWidth(std::string_view sjis, WidthMapping mapping);

// The full-width Shift_JIS code (lead * 256 + trail) of the half-width katakana `kana`
// (0xA1-0xDF). When `next` (the half-width byte after it, or 0) is a voicing mark that
// combines with `kana`, the combined character is returned and `consumedNext` is set.
std::uint16_t FullWidthKana(unsigned char kana, unsigned char next, bool& consumedNext);

inline bool IsHalfWidthKana(unsigned char byte) { return byte >= 0xA1 && byte <= 0xDF; }

}  // namespace scrivel
