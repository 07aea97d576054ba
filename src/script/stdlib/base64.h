#pragma once
// Base64 with the standard alphabet and "=" padding, no line breaks. Used by the String
// conversions, the MIME header words, the Base64 utility object and the settings cipher.

#include <string>
#include <string_view>

namespace scrivel {

std::string Base64Encode(std::string_view bytes);
// Never fails: CR and LF are skipped, a byte outside the alphabet counts as zero bits, and
// a group cut short by the end of the text yields the bytes its characters complete.
std::string Base64Decode(std::string_view text);

}  // namespace scrivel
