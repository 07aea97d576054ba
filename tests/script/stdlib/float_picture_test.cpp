/*
 * Runs formatFloat over pairs of picture and value, with up to three sections for positive,
 * negative and zero values.
 */
#include "script/stdlib/float_picture.h"

#include <gtest/gtest.h>

namespace scrivel {
namespace {

TEST(FloatPicture, LaysOutDigitsByThePicture) {
  struct Case { std::string picture; double value; std::string out; };
  // Rounding goes by the decimal digits, halves away from zero: 2.675 gives 2.68 though its binary
  // value is slightly lower. A result that rounds to zero loses its minus sign. An empty negative
  // section falls back to the first one, with a minus.
  const Case cases[] = {
      {"0.00", 3.14159, "3.14"},
      {"0.00", 0.125, "0.13"},
      {"0.00", 2.675, "2.68"},
      {"0.00", -0.001, "0.00"},
      {"#.##", 0.5, ".5"},
      {"0.##", 1, "1"},
      {"#", 0, ""},
      {"000", 7, "007"},
      {"#,##0.00", 1234567.891, "1,234,567.89"},
      {"#,##0", -1234, "-1,234"},
      {"00-00", 1234, "12-34"},
      {"0", 123456, "123456"},
      {"0.0", -2.25, "-2.3"},
      {"0.00E+00", 1234, "1.23E+03"},
      {"0.00E-00", 1234, "1.23E03"},
      {"0.00e-0", 0.00012, "1.20e-4"},
      {"00.0E+0", 1234, "12.3E+2"},
      {"0;(0);'zero'", 5, "5"},
      {"0;(0);'zero'", -5, "(5)"},
      {"0;(0);'zero'", 0, "zero"},
      {"0;;", -5, "-5"},
      {"'#'0\"x;y\"", 3, "#3x;y"},
      {"", 1.5, "1.5"},
      {"", 1e20, "1E20"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(formatFloat(c.picture, c.value), c.out) << c.picture << " " << c.value;
}

}  // namespace
}  // namespace scrivel
