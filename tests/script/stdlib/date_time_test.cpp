/*
 * Tests the date layer built on a day count whose zero is 30 December 1899: conversion to and from
 * components, local time, formatting by pattern and parsing of text. The utc helper builds inputs
 * and expected values throughout, so encode has to work before the other results mean anything.
 */
#include "script/stdlib/date_format.h"
#include "script/stdlib/date_parser.h"
#include "script/stdlib/date_time.h"

#include "script/core/code_page.h"

#include <gtest/gtest.h>

namespace scrivel::datetime {
namespace {

// The result of encode is dereferenced unchecked, so pass only valid components; hours and smaller
// units default to zero.
double utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
  return *encode(DateParts{y, mo, d, h, mi, s, ms});
}

TEST(DateTime, ConvertsBetweenMillisecondsAndDayCounts) {
  // 1970-01-01 lies 25569 days after the zero date.
  EXPECT_EQ(daysFromMilliseconds(0), 25569);
  EXPECT_EQ(millisecondsFromDays(utc(1970, 1, 1)), 0);
  EXPECT_EQ(millisecondsFromDays(utc(2024, 1, 15, 10, 20, 30, 5)), 1705314030005.0);
  EXPECT_EQ(utc(1899, 12, 30), 0);
}

TEST(DateTime, DecodesEveryComponentAndTheWeekday) {
  struct Case { double days; DateParts parts; };
  // The last number is the weekday: 1 is Monday, 4 Thursday, 5 Friday. The 1899 case lies before
  // day zero, so its count is negative, yet its time must still decode as 6:00.
  const Case cases[] = {
      {utc(2024, 2, 29, 23, 59, 59, 999), {2024, 2, 29, 23, 59, 59, 999, 4}},
      {utc(1970, 1, 1), {1970, 1, 1, 0, 0, 0, 0, 4}},
      {utc(1899, 12, 29, 6), {1899, 12, 29, 6, 0, 0, 0, 5}},
      {utc(1, 1, 1), {1, 1, 1, 0, 0, 0, 0, 1}},
  };
  for (const auto& c : cases) {
    const DateParts p = decode(c.days);
    EXPECT_EQ(std::tie(p.year, p.month, p.day, p.hour, p.minute, p.second, p.millisecond, p.weekday),
              std::tie(c.parts.year, c.parts.month, c.parts.day, c.parts.hour, c.parts.minute,
                       c.parts.second, c.parts.millisecond, c.parts.weekday))
        << c.days;
  }
}

TEST(DateTime, RejectsInvalidComponents) {
  EXPECT_FALSE(encodeDate(2023, 2, 29));
  EXPECT_FALSE(encodeDate(2024, 13, 1));
  EXPECT_FALSE(encodeDate(10000, 1, 1));
  EXPECT_FALSE(encodeTime(24, 0, 0, 0));
  EXPECT_FALSE(encodeTime(0, 0, 0, 1000));
  // A valid date with a bad time is that date's midnight; a bad date is the fallback.
  EXPECT_EQ(encodeOr(DateParts{2024, 1, 15, 25}, -1), utc(2024, 1, 15));
  EXPECT_EQ(encodeOr(DateParts{2024, 1, 32}, -1), -1);
}

TEST(DateTime, LocalTimeUsesTheSystemZone) {
  // The test environment runs in Asia/Tokyo.
  EXPECT_EQ(localOffsetMinutes(), 540);
  EXPECT_EQ(decode(toLocal(utc(2024, 1, 15, 10))).hour, 19);
  EXPECT_DOUBLE_EQ(fromLocal(toLocal(utc(2024, 1, 15, 10))), utc(2024, 1, 15, 10));
}

TEST(DateFormat, FormatsPatterns) {
  // The expected names are UTF-8 literals, so the shared code page is switched for this test and
  // set to Cp932 at the end. Using EXPECT, not ASSERT, lets a mismatch still reach that last line.
  codepage::setCurrent(CodePage::Utf8);
  const double t = utc(2024, 1, 5, 9, 5, 3, 7);
  struct Case { std::string pattern; std::string out; };
  // m means minutes after an hour field and the month elsewhere: hh:mm gives 09:05, while
  // yyyy-mm-dd gives 2024-01-05.
  const Case cases[] = {
      {"", "2024/01/05 9:05:03"},
      {"yyyy-mm-dd hh:nn:ss", "2024-01-05 09:05:03"},
      {"yy/m/d h:m", "24/1/5 9:5"},
      {"hh:mm", "09:05"},
      {"z zzz", "7 007"},
      {"ddd dddd mmm mmmm", "金 金曜日 1 1月"},
      {"ddddd|dddddd", "2024/01/05|2024年1月5日"},
      {"t|tt", "9:05|9:05:03"},
      {"h am/pm A/P AMPM", "9 am A 午前"},
      {"'yyyy' \"mm\" x", "yyyy mm x"},
      {"YYYY", "2024"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatDateTime(c.pattern, t), c.out) << c.pattern;
  // An empty pattern leaves out the time at midnight.
  EXPECT_EQ(formatDateTime("", utc(2024, 1, 5)), "2024/01/05");
  EXPECT_EQ(formatDateTime("hh AM/PM", utc(2024, 1, 5, 12)), "12 PM");
  EXPECT_EQ(formatDateTime("h am/pm", utc(2024, 1, 5, 0)), "12 am");
  codepage::setCurrent(CodePage::Cp932);
}

TEST(DateParser, ReadsTheLocaleFormThenThePositionalForm) {
  const DateParts now{2024, 6, 10, 8, 30, 15, 250};
  struct Case { std::string text; double days; };
  // In the positional form, parts the text lacks come from now: feb 3 2024 keeps 8:30:15.250. For
  // 1/15 only the year does, and a lone time falls on day zero. An unknown month name counts as
  // January, an impossible date gives now, and a bad time gives midnight.
  const Case cases[] = {
      {"2024/01/15", utc(2024, 1, 15)},
      {" 2024/1/15 10:20:30 ", utc(2024, 1, 15, 10, 20, 30)},
      {"2024/01/15 10:20", utc(2024, 1, 15, 10, 20)},
      {"1/15", utc(2024, 1, 15)},
      {"99/1/15", utc(1999, 1, 15)},
      {"10:20:30", utc(1899, 12, 30, 10, 20, 30)},
      // Milliseconds are not in the text, so they keep the current ones.
      {"Jan 15 2024 10:20:30", utc(2024, 1, 15, 10, 20, 30, 250)},
      {"January 15, 2024 10:20:30", utc(2024, 1, 15, 10, 20, 30, 250)},
      {"feb 3 2024", utc(2024, 2, 3, 8, 30, 15, 250)},
      {"Xyz 3 2024", utc(2024, 1, 3, 8, 30, 15, 250)},
      {"Mar 3 2024 1 2 3 4", utc(2024, 3, 3, 1, 2, 3, 4)},
      {"Mar x 2024", utc(2024, 3, 10, 8, 30, 15, 250)},
      {"Feb 30 2024", utc(2024, 6, 10, 8, 30, 15, 250)},
      {"Feb 3 2024 25:00", utc(2024, 2, 3)},
      {"abc", utc(2024, 6, 10, 8, 30, 15, 250)},
      {"15 Jan", utc(2024, 6, 10, 8, 30, 15, 250)},
      {"2024/13/01", utc(2024, 6, 10, 8, 30, 15, 250)},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(parseDateText(c.text, now), c.days) << c.text;
}

}  // namespace
}  // namespace scrivel::datetime
