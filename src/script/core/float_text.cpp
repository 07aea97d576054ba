/*
 * Turns a double into decimal text in three stages: the exact binary value is written out to 25
 * significant digits, that digit string is rounded, and the result is laid out in general, fixed
 * or exponent form. Rounding works on the characters, so no further binary error creeps in. Each
 * form starts from decompose, and a Decimal without digits stands for zero throughout.
 */
#include "script/core/float_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace scrivel::floattext {
namespace {

// The exact binary value is printed, so 25 digits leave the rounding below unambiguous.
constexpr int kExactDigits = 25;

// Zero, infinities and NaN all come back without digits, so a caller that wants text for
// non-finite values must test for them first.
Decimal exactDecimal(double value) {
  Decimal result;
  result.negative = std::signbit(value) && value != 0;
  if (value == 0 || !std::isfinite(value)) return result;
  char buffer[64];
  // to_chars: printf's digits without the locale's decimal point.
  *std::to_chars(buffer, buffer + sizeof buffer - 1, std::fabs(value), std::chars_format::scientific, kExactDigits - 1).ptr = 0;
  // buffer: d.dddd…e±xx
  result.digits.push_back(buffer[0]);
  const char* p = buffer + 2;
  while (*p != 'e') result.digits.push_back(*p++);
  // Decimal puts the point before the first digit, hence one more: 1234.5 prints as 1.2345e+03 and
  // gets exponent 4.
  result.exponent = std::atoi(p + 1) + 1;
  return result;
}

void trimTrailingZeros(Decimal& d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
}

// Keeps the first `count` digits, rounding half away from zero on the next one.
Decimal keepDigits(Decimal d, int count) {
  // The value is below a tenth of the last kept place and cannot round up: 0.004 to one decimal
  // gives count -1.
  if (count < 0) return Decimal{d.negative, "", 0};
  if (static_cast<std::size_t>(count) >= d.digits.size()) {
    trimTrailingZeros(d);
    return d;
  }
  const bool up = d.digits[count] >= '5';
  d.digits.resize(count);
  if (up) {
    int i = count - 1;
    while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
    if (i >= 0) {
      ++d.digits[i];
    } else {
      // The kept digits were all nines, or none was kept: 9.996 to three digits becomes 1000 with
      // exponent 2, and 0.06 to one decimal becomes 0.1.
      d.digits.insert(d.digits.begin(), '1');
      ++d.exponent;
    }
  }
  trimTrailingZeros(d);
  if (d.digits.empty()) d.exponent = 0;
  return d;
}

// Digit `index` (0 = first significant digit), '0' beyond the stored ones.
char digitAt(const Decimal& d, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < d.digits.size() ? d.digits[index] : '0';
}

std::string exponentText(int value, ExponentSign sign, int minDigits) {
  std::string digits = std::to_string(std::abs(value));
  if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, minDigits - digits.size(), '0');
  if (value < 0) return "-" + digits;
  return sign == ExponentSign::Always ? "+" + digits : digits;
}

}  // namespace

Decimal decompose(double value, int significant) {
  significant = std::clamp(significant, 1, kMaxPrecision);
  return keepDigits(exactDecimal(value), significant);
}

// The kept digits are those before the point plus `decimals`: 1234.5 has exponent 4, so -2 keeps
// two digits and gives 1200.
Decimal roundToDecimals(Decimal value, int decimals) {
  if (value.isZero()) return value;
  const int count = value.exponent + decimals;
  return keepDigits(std::move(value), count);
}

std::string groupThousands(const std::string& digits) {
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(kThousandSeparator);
    out.push_back(digits[i]);
  }
  return out;
}

std::string general(double value, int precision) {
  const Decimal d = decompose(value, precision);
  if (d.isZero()) return "0";
  std::string out = d.negative ? "-" : "";
  const char point = kDecimalSeparator;
  const int length = static_cast<int>(d.digits.size());
  // 0.0001 has exponent -3 and stays fixed; 0.00001 has -4 and prints as 1E-5.
  if (d.exponent >= -3 && d.exponent <= std::clamp(precision, 1, kMaxPrecision)) {
    if (d.exponent <= 0) {
      out += std::string("0") + point + std::string(-d.exponent, '0') + d.digits;
    } else if (d.exponent >= length) {
      out += d.digits + std::string(d.exponent - length, '0');
    } else {
      out += d.digits.substr(0, d.exponent) + point + d.digits.substr(d.exponent);
    }
    return out;
  }
  out.push_back(d.digits[0]);
  if (length > 1) out += point + d.digits.substr(1);
  return out + "E" + exponentText(d.exponent - 1, ExponentSign::NegativeOnly, 0);
}

std::string fixed(double value, int decimals, int precision, Grouping grouping) {
  decimals = std::clamp(decimals, 0, kMaxPrecision);
  Decimal d = decompose(value, precision);
  // This fallback ignores `decimals` and `grouping`.
  if (d.exponent > precision) return general(value, precision);
  d = roundToDecimals(std::move(d), decimals);
  std::string integer;
  for (int i = 0; i < d.exponent; ++i) integer.push_back(digitAt(d, i));
  if (integer.empty()) integer = "0";
  if (grouping == Grouping::Thousands) integer = groupThousands(integer);
  // A value that rounds to zero loses its sign: -0.001 with two decimals is 0.00.
  std::string out = (d.negative && !d.isZero()) ? "-" + integer : integer;
  if (decimals > 0) {
    out.push_back(kDecimalSeparator);
    // For 0.05 the exponent is -1, so the first index is -1 and digitAt supplies the zero after
    // the point.
    for (int i = 0; i < decimals; ++i) out.push_back(digitAt(d, d.exponent + i));
  }
  return out;
}

std::string exponent(double value, int precision, ExponentSign sign, int minExponentDigits) {
  precision = std::clamp(precision, 1, kMaxPrecision);
  const Decimal d = decompose(value, precision);
  std::string out = d.negative ? "-" : "";
  out.push_back(digitAt(d, 0));
  if (precision > 1) {
    out.push_back(kDecimalSeparator);
    for (int i = 1; i < precision; ++i) out.push_back(digitAt(d, i));
  }
  // Zero has exponent 0, which would otherwise print as a power of -1.
  const int power = d.isZero() ? 0 : d.exponent - 1;
  return out + "E" + exponentText(power, sign, minExponentDigits);
}

}  // namespace scrivel::floattext
