#pragma once
// The MIME encoded-word form "=?ISO-2022-JP?B?...?=" of mail headers.

#include <string>
#include <string_view>

namespace scrivel {

// Every run of double-byte Shift_JIS characters becomes one encoded word of its JIS form;
// single-byte text (half-width katakana included) is copied. No folding.
std::string EncodeMimeHeader(std::string_view sjis);
// Every encoded word is replaced by its decoded JIS bytes followed by ESC "(" "J"; the
// marker is found ignoring letter case. Callers convert the JIS result themselves.
std::string DecodeMimeHeader(std::string_view header);

}  // namespace scrivel
