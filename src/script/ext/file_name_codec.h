#pragma once
// Names that scripts choose (registry keys, mutex names) as single file names: the
// code-page bytes become UTF-8, and "%", "/" and a leading "." (which would hide the
// file or name a parent) are written as "%XX". Decoding reverses it; a "%" not followed
// by two hex digits stays as it is, so "%values" can never come from encoding a name.

#include <string>
#include <string_view>

namespace scrivel::filename {

std::string encode(std::string_view name);
std::string decode(std::string_view file);

}  // namespace scrivel::filename
