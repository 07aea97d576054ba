/*
 * Formats numbers as text: radix digits are produced here, while the exponential and fixed forms
 * are delegated to floattext with their precision settled first.
 */
#include "script/stdlib/number_text.h"

#include "script/core/float_text.h"

#include <algorithm>

namespace scrivel::numbertext {

std::optional<std::string> radixText(std::int32_t value, int radix) {
  int bits = 0;
  switch (radix) {
    case 2: bits = 1; break;
    case 8: bits = 3; break;
    case 16: bits = 4; break;
    default: return std::nullopt;
  }
  static constexpr char kDigits[] = "0123456789ABCDEF";
  auto pattern = static_cast<std::uint32_t>(value);
  std::string out;
  do {
    // The radix is a power of two, so radix - 1 masks one digit. -1 in radix 16 gives "FFFFFFFF".
    out.insert(out.begin(), kDigits[pattern & (radix - 1)]);
    pattern >>= bits;
  } while (pattern != 0);
  // The loop body runs at least once, so 0 gives "0".
  return out;
}

std::string exponential(double value, int digits) {
  // Digits of 0 or less count as 1, giving two significant digits.
  const int significant = std::clamp(digits, 1, floattext::kMaxPrecision - 1) + 1;
  return floattext::exponent(value, significant, floattext::ExponentSign::Always, 1);
}

std::string fixedPoint(double value, int decimals) { return floattext::fixed(value, decimals, 15); }

}  // namespace scrivel::numbertext
