#pragma once
// The traditional DES-based Unix password hash (crypt(3) without "$" prefixes).

#include <string>
#include <string_view>

namespace scrivel {

// 13 characters: the two salt characters and eleven of the crypt alphabet. Only the first
// eight key bytes count, each without its high bit. A one-character salt appears twice at
// the start; an empty salt gives "".
std::string DesCrypt(std::string_view key, std::string_view salt);

}  // namespace scrivel
