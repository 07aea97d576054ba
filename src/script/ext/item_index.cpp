/*
 * Tells item indexes from ordinary member names by trying plain digits first and a float literal
 * second.
 */
#include "script/ext/item_index.h"

#include "script/core/error_names.h"
#include "script/core/exceptions.h"
#include "script/core/value.h"

#include <string>

namespace scrivel {

std::optional<std::int64_t> itemIndex(std::string_view name) {
  std::size_t i = name.size() > 1 && name[0] == '-' ? 1 : 0;
  // Ten digits at most keep the sum well within 64 bits. "-12" gives -12, while "1.5" stops at the
  // dot and goes on to the float test.
  if (i < name.size() && name.size() - i <= 10) {
    std::int64_t value = 0;
    std::size_t digits = 0;
    for (; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i, ++digits) value = value * 10 + (name[i] - '0');
    if (i == name.size() && digits > 0) return name[0] == '-' ? -value : value;
  }
  double number;
  if (ParseFloatLiteral(name, number)) throw EJThrow(errors::kIndexError, std::string(name));
  return std::nullopt;
}

}  // namespace scrivel
