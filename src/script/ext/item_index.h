#pragma once
// Bracket access on the array-like library objects: `s[2]` reaches them as the member
// name "2". A name that is an integer is an item index; a name that is a number but not
// an integer is a bad index; anything else is an ordinary member.

#include <cstdint>
#include <optional>
#include <string_view>

namespace scrivel {

enum class ItemName { Integer, BadNumber, Member };

// Classifies `name`; for ItemName::Integer, `index` receives the value.
ItemName classifyItemName(std::string_view name, std::int64_t& index);

}  // namespace scrivel
