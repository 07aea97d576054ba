/*
 * Checks the text that numbers turn into, in general, radix, exponential and fixed form, through
 * tables of values and exact strings.
 */
#include "script/core/float_text.h"
#include "script/stdlib/number_text.h"

#include <gtest/gtest.h>

namespace scrivel {
namespace {

// At 15 digits 999999999999999.9 rounds up to 1E15, so the form is chosen after rounding.
TEST(FloatText, GeneralFormSwitchesToScientificOutsideTheFixedRange) {
  struct Case { double value; std::string out; };
  const Case cases[] = {
      {2.0, "2"},       {0.1, "0.1"},      {0.1 + 0.2, "0.3"},
      {1e15, "1E15"},   {123456789012345.0, "123456789012345"},
      {0.0001, "0.0001"}, {0.00001, "1E-5"}, {0.00000015, "1.5E-7"},
      {-2.5, "-2.5"},   {0.0, "0"},        {999999999999999.9, "1E15"},
  };
  for (const auto& c : cases) EXPECT_EQ(floattext::general(c.value, 15), c.out) << c.value;
}

// Negative values print as their 32-bit two's complement pattern, so -1 in octal is 37777777777.
TEST(NumberText, RadixForms) {
  struct Case { std::int32_t value; int radix; std::string out; };
  const Case cases[] = {
      {255, 16, "FF"}, {-1, 16, "FFFFFFFF"}, {5, 2, "101"}, {0, 2, "0"},
      {-1, 2, std::string(32, '1')}, {8, 8, "10"}, {-1, 8, "37777777777"},
  };
  for (const auto& c : cases) EXPECT_EQ(numbertext::radixText(c.value, c.radix), c.out) << c.value;
  // Radix 10 gives no text here.
  EXPECT_FALSE(numbertext::radixText(5, 10));
}

// Zero digits still leave one decimal in exponential form. Rounding may carry, as 9.96 becomes
// 10.0, and a negative value that rounds to zero loses its sign in fixed form.
TEST(NumberText, ExponentialAndFixed) {
  struct Case { double value; int digits; std::string exponential, fixed; };
  const Case cases[] = {
      {123.456, 2, "1.23E+2", "123.46"},
      {123.456, 0, "1.2E+2", "123"},
      {1, 1, "1.0E+0", "1.0"},
      {-0.000123, 3, "-1.230E-4", "0.000"},
      {9.96, 1, "1.0E+1", "10.0"},
      {1e20, 2, "1.00E+20", "1E20"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(numbertext::exponential(c.value, c.digits), c.exponential) << c.value;
    EXPECT_EQ(numbertext::fixedPoint(c.value, c.digits), c.fixed) << c.value;
  }
}

}  // namespace
}  // namespace scrivel
