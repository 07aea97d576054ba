#pragma once
// Bracket access on the array-like library objects: `s[2]` reaches them as the member
// name "2". A name that is an integer is an item index; a name that is a number but not
// an integer is a bad index; anything else is an ordinary member.

#include <cstdint>
#include <optional>
#include <string_view>

namespace scrivel {

// The item index `name` selects, or nullopt when it is an ordinary member; a number that
// is not an integer raises EIndexError.
std::optional<std::int64_t> itemIndex(std::string_view name);

}  // namespace scrivel
