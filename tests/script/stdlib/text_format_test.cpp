/*
 * Compares formatText with the exact output expected for each conversion, and with the exact
 * message of the FormatError it throws when format and arguments do not fit. Arguments keep their
 * type, so a whole number, a floating-point number and a text are not interchangeable.
 */
#include "script/stdlib/text_format.h"

#include <gtest/gtest.h>

namespace scrivel {
namespace {

TEST(TextFormat, FormatsEachType) {
  struct Case { std::string format; FormatArguments args; std::string out; };
  // Precision on %d counts digits without the sign, so -7 gives -007. Halves round away from zero:
  // 0.5 gives 1 and -1234.5 gives -1,235. After %0:s a plain %s goes on with argument 1. Each *
  // takes an argument before the value: 5 and 1 set width and precision for 2.25, giving "2.3"
  // padded to five.
  const Case cases[] = {
      {"%d|%5d|%-4d|%.3d", {7, 7, 7, -7}, "7|    7|7   |-007"},
      {"%d", {std::int32_t(-2147483647 - 1)}, "-2147483648"},
      {"%u %x %.4X %p", {-1, 255, 10, 255}, "4294967295 FF 000A 000000FF"},
      {"%5.1f|%f|%.0f", {3.14159, 2.0, 0.5}, "  3.1|2.00|1"},
      {"%e|%.3e", {1234.5, -0.00012345}, "1.23450000000000E+003|-1.23E-004"},
      {"%g|%g|%.3g", {0.1 + 0.2, 1e20, 1234.5}, "0.3|1E20|1.23E3"},
      {"%n|%.0n", {1234567.891, -1234.5}, "1,234,567.89|-1,235"},
      {"%s-%s|%.2s|%5s|%-3s|", {"a", "true", "abcdef", "ab", "x"}, "a-true|ab|   ab|x  |"},
      {"100%% %s", {"ok"}, "100% ok"},
      {"%1:s %0:s %s", {"a", "b"}, "b a b"},
      {"%*d|%-*.*f", {4, 5, 6, 1, 2.25}, "   5|2.3   "},
      {"%D %S", {1, "x"}, "1 x"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatText(c.format, c.args), c.out) << c.format;
}

TEST(TextFormat, CountsPrecisionOfTextInCharacters) {
  // Two characters are four of the six bytes; counting bytes would keep only the first character.
  EXPECT_EQ(formatText("%.2s", {std::string("\x82\xA0\x82\xA2\x82\xA4")}), "\x82\xA0\x82\xA2");
}

TEST(TextFormat, RaisesConversionErrors) {
  struct Case { std::string format; FormatArguments args; std::string message; };
  // The message quotes the whole format, not just the failing part, as "a%q" shows.
  const Case cases[] = {
      {"%d", {1.5}, "Format '%d' invalid or incompatible with argument"},
      {"%s", {5}, "Format '%s' invalid or incompatible with argument"},
      {"%f", {5}, "Format '%f' invalid or incompatible with argument"},
      {"a%q", {5}, "Format 'a%q' invalid or incompatible with argument"},
      {"50%", {}, "Format '50%' invalid or incompatible with argument"},
      {"%*d", {"x", 1}, "Format '%*d' invalid or incompatible with argument"},
      {"%d %d", {1}, "No argument for format '%d %d'"},
      {"%s", {}, "No argument for format '%s'"},
  };
  for (const auto& c : cases) {
    try {
      formatText(c.format, c.args);
      // Reached only if nothing was thrown; without it a missing error would pass unnoticed.
      ADD_FAILURE() << c.format << " formatted";
    } catch (const FormatError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

}  // namespace
}  // namespace scrivel
