/*
 * Checks the conversion between 32-bit colour values and their text in a configuration, in each
 * direction and as a round trip. Red is in the low byte, as 0x0000FF for clRed shows.
 */
#include "skin/color_names.h"

#include <gtest/gtest.h>

namespace tavolin {
namespace {

struct WriteCase {
  std::uint32_t colour;
  const char* text;
};

TEST(ColorToConfigText, NamesWhereTheTableHasOne) {
  // A value without a name is written as "$" and eight hexadecimal digits, leading zeros included.
  const WriteCase cases[] = {{0x000000, "clBlack"},      {0x0000FF, "clRed"},     {0xFF0000, "clBlue"},
                             {0xF0CAA6, "clSkyBlue"},    {0x1FFFFFFF, "clNone"},  {0x80000008, "clWindowText"},
                             {0x8000001E, "clMenuBar"},  {0x123456, "$00123456"}, {0x80000019, "$80000019"},
                             {0xFFFFFFFE, "$FFFFFFFE"}};
  for (const WriteCase& c : cases) EXPECT_EQ(ColorToConfigText(c.colour), c.text) << c.text;
}

struct ReadCase {
  const char* text;
  std::optional<std::uint32_t> colour;
};

TEST(ConfigTextToColor, ReadsNamesAndNumbers) {
  // Names are matched without regard to case. Decimal numbers are read as signed 32-bit:
  // -2147483643 wraps to 0x80000005, while 4294967295 is out of range and gives no colour.
  const ReadCase cases[] = {{"clRed", 0x0000FF},          {"CLWINDOWTEXT", 0x80000008}, {"cl3DLight", 0x80000016},
                            {"$00123456", 0x123456},      {"$80000008", 0x80000008},    {"255", 0xFF},
                            {"-2147483643", 0x80000005},  {"bogus", std::nullopt},      {"", std::nullopt},
                            {"$", std::nullopt},          {"12ab", std::nullopt},       {"4294967295", std::nullopt}};
  for (const ReadCase& c : cases) EXPECT_EQ(ConfigTextToColor(c.text), c.colour) << c.text;
}

TEST(ConfigTextToColor, WhatIsWrittenReadsBack) {
  // Mixes named and unnamed values so that both written forms are read back.
  for (std::uint32_t colour : {0x000000u, 0x0000FFu, 0x00ABCDEFu, 0x80000005u, 0x20000000u}) {
    EXPECT_EQ(ConfigTextToColor(ColorToConfigText(colour)), colour) << colour;
  }
}

}  // namespace
}  // namespace tavolin
