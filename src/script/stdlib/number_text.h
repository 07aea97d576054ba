#pragma once
// The text forms of Number's methods.

#include <cstdint>
#include <optional>
#include <string>

namespace scrivel::numbertext {

// Radix 2 and 8: the digits of the unsigned 32-bit pattern; 16: upper-case hexadecimal.
// Any other radix: nothing (the caller prints the value's ordinary text).
std::optional<std::string> radixText(std::int32_t value, int radix);
// "d.ddE+x" with digits+1 significant digits, clamped to 2 ... 18.
std::string exponential(double value, int digits);
// Fixed form with `decimals` places on 15 significant digits.
std::string fixedPoint(double value, int decimals);

}  // namespace scrivel::numbertext
