#pragma once
// Decimal text of floating values: the general, fixed and exponent forms that the value
// conversions, `format`, `formatFloat` and the Number methods share. Rounding is half away
// from zero on the decimal digits, as users expect from what the engine prints. The
// separators are fixed (a full stop and a comma): no user locale is consulted.

#include <string>

namespace scrivel::floattext {

inline constexpr char kDecimalSeparator = '.';
inline constexpr char kThousandSeparator = ',';

// value = (negative ? -1 : 1) × 0.digits × 10^exponent; no digits means zero.
struct Decimal {
  bool negative = false;
  std::string digits;  // significant digits without leading or trailing zeros
  int exponent = 0;
  bool isZero() const { return digits.empty(); }
};

// The most significant digits a double's text ever needs.
constexpr int kMaxPrecision = 18;

// The value rounded to at most `significant` digits (1 ... kMaxPrecision).
Decimal decompose(double value, int significant);
// Rounds to `decimals` places after the decimal point (may be negative: tens, hundreds).
Decimal roundToDecimals(Decimal value, int decimals);

enum class Grouping { None, Thousands };
enum class ExponentSign { Always, NegativeOnly };

// Shortest form with `precision` significant digits: fixed while the leading digit lies
// between 10^-4 and 10^(precision-1), else "d.dddE-x" (1E15, 1.5E-7).
std::string general(double value, int precision);
// "-ddd.dd" with `decimals` places after rounding to `precision` significant digits; a value
// whose integer part needs more than `precision` digits falls back to the general form.
std::string fixed(double value, int decimals, int precision, Grouping grouping = Grouping::None);
// "d.dddE+xxx" with exactly `precision` significant digits (trailing zeros kept).
std::string exponent(double value, int precision, ExponentSign sign, int minExponentDigits);

// Inserts the thousand separator between groups of three of a string of decimal digits.
std::string groupThousands(const std::string& digits);

}  // namespace scrivel::floattext
