/*
 * Supplies handler arguments by position and the name comparison behind the member lookup.
 */
#include "script/automation/table_server.h"

namespace scrivel::automation {

const TVariant& TServerCall::Arg(std::size_t i) const {
  // Static, because the function returns a reference that must outlive the call.
  static const TVariant empty;
  return i < args.size() ? args[i] : empty;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    // Folds A to Z only; other bytes must match exactly.
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace scrivel::automation
