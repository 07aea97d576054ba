#pragma once
// The byte-wise percent encodings of `escape`, `encodeURI` and `encodeURIComponent`, and
// the one decoder behind `unescape`, `decodeURI` and `decodeURIComponent`. Multibyte
// characters are encoded byte by byte.

#include <string>
#include <string_view>

namespace scrivel::uri {

std::string escape(std::string_view text);              // space becomes "+"
std::string encodeUri(std::string_view text);           // keeps ";/?:@&=+,#" as well
std::string encodeUriComponent(std::string_view text);

enum class Plus { Space, Keep };
// Text without any "%" followed by two hexadecimal digits comes back unchanged (also its
// "+"). Otherwise "%%" is "%", "%" and two characters are the byte they give in
// hexadecimal (0 when they are not hexadecimal), and "+" follows `plus`.
std::string decode(std::string_view text, Plus plus);

}  // namespace scrivel::uri
