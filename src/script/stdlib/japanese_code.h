#pragma once
// Detection of and conversion between the three Japanese byte encodings: JIS (7-bit
// ISO-2022-JP with escapes, as in mail), EUC-JP and Shift_JIS. Plain functions on byte
// strings; none fails: text not in the assumed code converts byte by byte by the same rules.

#include <string>
#include <string_view>

namespace scrivel {

enum class JapaneseCode { None, NonText, Jis, Jis1978, Euc, Sjis, EucOrSjis };
enum class JapaneseTarget { Jis, Euc, Sjis };

JapaneseCode DetectJapaneseCode(std::string_view text);
// Converts from the detected code; text whose code stays undecided is returned unchanged.
std::string ConvertJapaneseCode(std::string_view text, JapaneseTarget target);

// JIS output switches to two-byte mode with ESC "$" "B" and back with ESC "(" "J", and
// leaves the mode open at the end of the text.
std::string JisToSjis(std::string_view jis);
std::string JisToEuc(std::string_view jis);
std::string EucToSjis(std::string_view euc);
std::string EucToJis(std::string_view euc);
std::string SjisToJis(std::string_view sjis);
std::string SjisToEuc(std::string_view sjis);

}  // namespace scrivel
