#include "script/ext/item_index.h"

#include "script/core/value.h"

namespace scrivel {

ItemName classifyItemName(std::string_view name, std::int64_t& index) {
  std::size_t i = name.size() > 1 && name[0] == '-' ? 1 : 0;
  if (i < name.size() && name.size() - i <= 10) {
    std::int64_t value = 0;
    std::size_t digits = 0;
    for (; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i, ++digits) value = value * 10 + (name[i] - '0');
    if (i == name.size() && digits > 0) {
      index = name[0] == '-' ? -value : value;
      return ItemName::Integer;
    }
  }
  double number;
  return ParseFloatLiteral(name, number) ? ItemName::BadNumber : ItemName::Member;
}

}  // namespace scrivel
