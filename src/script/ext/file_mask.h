#pragma once
// File masks as the original's shell matched them: "*" any run of characters, "?" one
// character, ASCII letters without regard to case; "*.*" matches every name, a mask
// ending in ".*" also matches the name without an extension, and one ending in a lone
// "." matches names that have none.

#include <string_view>

namespace scrivel {

bool matchesMask(std::string_view name, std::string_view mask);

}  // namespace scrivel
