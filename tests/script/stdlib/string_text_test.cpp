/*
 * Runs the script library's string functions on literal input and compares the results, with
 * indexes and lengths counted in characters of the current code page rather than in bytes. The
 * two-byte constants below put backslashes and letters into trail bytes, so a function that walks
 * bytes gives a wrong answer. Most tests call free functions on plain strings; one works on
 * TJString, whose copies share bytes. That test also switches the current code page to UTF-8 and
 * sets it back to Cp932, which the expected values elsewhere depend on.
 */
#include "script/stdlib/string_text.h"

#include <gtest/gtest.h>

#include <vector>

#include "script/core/code_page.h"

namespace scrivel::stringtext {
namespace {

// "あい" followed by "a": three characters in five bytes. "ソ" (0x83 0x5C) has a trail
// byte that is a backslash, "ア" (0x83 0x41) one that is the letter "A".
const std::string kAi = "\x82\xA0\x82\xA2";
const std::string kAiA = kAi + "a";
const std::string kSo = "\x83\x5C";
const std::string kA = "\x83\x41";

TEST(StringText, CharactersOfTheCodePage) {
  EXPECT_EQ(length(kAiA), 3);
  EXPECT_EQ(charAt(kAiA, 1), "\x82\xA2");
  EXPECT_EQ(charAt(kAiA, 3), "");
  EXPECT_EQ(charAt(kAiA, -1), "");
  EXPECT_EQ(charCodeAt(kAiA, 2), 97);
  EXPECT_EQ(charCodeAt(kAiA, 0), 0x82A0);
  EXPECT_EQ(charCodeAt(kAiA, 3), std::nullopt);
  std::string built;
  // Only the low 16 bits of a code count: 0x182A2 appends the same two bytes as 0x82A2, while 0x61
  // appends one byte.
  for (std::int64_t code : {0x82A0, 0x61, 0x182A2}) appendCharCode(built, code);
  EXPECT_EQ(built, "\x82\xA0" "a\x82\xA2");
  // The order of characters is reversed but the two bytes inside each stay in place; a bytewise
  // reverse would put trail bytes first.
  EXPECT_EQ(reverse(kAiA + kSo), kSo + "a" + "\x82\xA2\x82\xA0");
}

// A text remembers its count and the last character found: reads in any order, after the
// text grew, and under another code page must still see the characters themselves.
TEST(StringText, CharactersOfOneTextInAnyOrder) {
  TJString text(kAiA + kSo + "xy" + kA);  // あ い a ソ x y ア
  const std::vector<std::string> expected = {"\x82\xA0", "\x82\xA2", "a", kSo, "x", "y", kA};
  EXPECT_EQ(length(text), 7);
  // The walk runs forward, repeats index 6, then jumps back, ahead and to the start, so a
  // remembered position is tried as a hit, as a starting point and as one that lies too far on.
  for (std::int64_t i : {0, 1, 2, 3, 4, 5, 6, 6, 2, 5, 0, 3}) EXPECT_EQ(charAt(text, i), expected[i]) << i;
  EXPECT_EQ(charAt(text, 7), "");
  // Here a negative index counts from the end, 7 - 1 = 6, whereas charAt gives an empty string for
  // one.
  EXPECT_EQ(element(text, -1), kA);

  TJString grown = text;  // shares the bytes until the append copies them
  grown.Append(kAi);
  // The append adds two characters to the copy, 7 + 2 = 9; the count kept for the first text must
  // not change with it.
  EXPECT_EQ(length(text), 7);
  EXPECT_EQ(length(grown), 9);
  EXPECT_EQ(charAt(grown, 8), "\x82\xA2");
  EXPECT_EQ(charAt(grown, 6), kA);
  grown.Append("z");  // alone now: in place, after a character was found
  EXPECT_EQ(length(grown), 10);
  EXPECT_EQ(charAt(grown, 9), "z");

  // The setting is shared by all code in the process, so it has to return to Cp932 before the test
  // ends or later tests would count differently.
  codepage::setCurrent(CodePage::Utf8);
  TJString utf8("\xE3\x81\x82" "b");  // "あb"
  EXPECT_EQ(length(utf8), 2);
  EXPECT_EQ(charAt(utf8, 1), "b");
  EXPECT_EQ(length(text), 11);  // the same bytes read as UTF-8: each invalid byte is one character
  codepage::setCurrent(CodePage::Cp932);
  EXPECT_EQ(length(text), 7);
  EXPECT_EQ(charAt(text, 3), kSo);
}

TEST(StringText, SearchCountsOnlyCharacterBoundaries) {
  struct Case {
    std::string s, search;
    std::int64_t from;
    std::int64_t index;
  };
  // An empty search text is not found, a negative start means 0 and a start past the end finds
  // nothing. In the backslash case byte 1 is the trail byte of "ソ", so the match is at byte 2,
  // which is character 1.
  const Case cases[] = {
      {"abc", "", 0, -1},      {"", "a", 0, -1},       {"abc", "c", 5, -1},
      {"abcabc", "b", 2, 4},   {"abc", "a", -3, 0},    {kSo + "\\", "\\", 0, 1},  // not the trail byte
      {kA + "A", "A", 0, 1},   {kAiA, "a", 1, 2},
  };
  for (const auto& c : cases) EXPECT_EQ(indexOf(c.s, c.search, c.from), c.index) << c.s << " " << c.search;

  // The third argument is the last index at which a match may begin; -1 and nullopt both search
  // from the end. From 2 the "a" at 3 is out of reach and 0 is found, while "bc" from 1 matches
  // although it runs on to index 2.
  EXPECT_EQ(lastIndexOf("abcabc", "a", -1), 3);
  EXPECT_EQ(lastIndexOf("abcabc", "a", 2), 0);
  EXPECT_EQ(lastIndexOf("abcabc", "a", 3), 3);
  EXPECT_EQ(lastIndexOf("abcabc", "bc", 1), 1);
  EXPECT_EQ(lastIndexOf("abcabc", "a", std::nullopt), 3);
  EXPECT_EQ(lastIndexOf("abc", "", std::nullopt), -1);
  EXPECT_EQ(lastIndexOf("\\" + kSo, "\\", std::nullopt), 0);
}

TEST(StringText, Extracts) {
  // slice counts negative positions from the end and leaves the end position out: -2 becomes 4,
  // and 1 to -1 covers indexes 1 to 4.
  EXPECT_EQ(slice("abcdef", -2, std::nullopt), "ef");
  EXPECT_EQ(slice("abcdef", 1, -1), "bcde");
  EXPECT_EQ(slice("abcdef", 4, 2), "");
  EXPECT_EQ(slice(kAiA, 1, std::nullopt), "\x82\xA2" "a");
  // Unlike in slice, a negative start becomes 0 here, and the third argument is a count, not an
  // end.
  EXPECT_EQ(substr("abcdef", -2, 2), "ab");
  EXPECT_EQ(substr("abcdef", 4, std::nullopt), "ef");
  EXPECT_EQ(substr("abcdef", 1, 0), "");
  EXPECT_EQ(substr("abcdef", 5, 100), "f");
  EXPECT_EQ(substr(kAiA, 0, 1), "\x82\xA0");
  // Bounds in the wrong order are swapped, so 4, 1 reads indexes 1 to 3; a negative bound becomes
  // 0.
  EXPECT_EQ(substring("abcdef", 4, 1), "bcd");
  EXPECT_EQ(substring("abcdef", -3, 2), "ab");
  EXPECT_EQ(substring("abcdef", 2, std::nullopt), "cdef");
}

TEST(StringText, RepeatTrimAndCase) {
  EXPECT_EQ(multiply("x", 3), "xxx");
  EXPECT_EQ(multiply("x", 0), "");
  EXPECT_EQ(multiply("", 5), "");
  const std::string wideSpace = "\x81\x40";
  EXPECT_EQ(trim("  a b \t\r\n", TrimSide::Both), "a b");
  // The double-byte space is not trimmed, only the ASCII one at the end.
  EXPECT_EQ(trim(wideSpace + "a ", TrimSide::Both), wideSpace + "a");
  EXPECT_EQ(trim(" a ", TrimSide::Left), "a ");
  EXPECT_EQ(trim(" a ", TrimSide::Right), " a");
  // The trail byte of "ア" is 0x41; lowering it like a letter would turn the pair into another
  // character.
  EXPECT_EQ(changeCase("aB" + kA + "z", LetterCase::Lower), "ab" + kA + "z");
  EXPECT_EQ(changeCase("aB" + kA + "z", LetterCase::Upper), "AB" + kA + "Z");
}

TEST(StringText, LocaleCompare) {
  struct Case {
    const char *a, *b;
    int result;
  };
  // Letters are compared without case first, so "B" follows "a" although its byte value is
  // smaller. Case decides only between otherwise equal texts, lowercase first: "a" precedes "A",
  // yet "Ab" precedes "aC" because b comes before c.
  const Case cases[] = {{"abc", "abc", 0}, {"a", "b", -1},   {"B", "a", 1},    {"a", "A", -1},
                        {"A", "a", 1},     {"ab", "a", 1},   {"Ab", "aC", -1}, {"1", "a", -1}};
  for (const auto& c : cases) EXPECT_EQ(localeCompare(c.a, c.b), c.result) << c.a << " " << c.b;
}

TEST(StringText, ElementAccessAndAssignment) {
  EXPECT_EQ(element("abc", -1), "c");
  EXPECT_EQ(element("abc", 3), std::nullopt);
  EXPECT_EQ(element("abc", -4), std::nullopt);
  EXPECT_EQ(element(kAiA, 1), "\x82\xA2");

  struct Case {
    std::int64_t a, b;
    const char* value;
    const char* result;
  };
  // The end is exclusive, and an end at or before the start inserts at the start: 2, 1 puts "X"
  // before "c". Negative positions count from the end, so -2 is 1; -9 is clamped to 0 and 99 to 3.
  // A start at the length changes nothing.
  const Case ranges[] = {
      {0, 2, "Q", "Qc"},   {1, 1, "X", "aXbc"}, {2, 1, "X", "abXc"}, {-2, 3, "Z", "aZ"},
      {3, 5, "X", "abc"},  {1, 99, "", "a"},    {-9, 1, "_", "_bc"},
  };
  for (const auto& c : ranges) {
    std::string s = "abc";
    replaceRange(s, c.a, c.b, c.value);
    EXPECT_EQ(s, c.result) << c.a << "," << c.b;
  }
  std::string s = "abc";
  EXPECT_TRUE(replaceElement(s, 1, "XY"));
  EXPECT_EQ(s, "aXYc");
  EXPECT_TRUE(replaceElement(s, -1, "Z"));
  EXPECT_EQ(s, "aXYZ");
  // The text now has four characters, so index 4 is just past the end: the call reports false and
  // leaves the text as it was.
  EXPECT_FALSE(replaceElement(s, 4, "!"));
  EXPECT_EQ(s, "aXYZ");
  std::string wide = kAiA;
  EXPECT_TRUE(replaceElement(wide, 0, "b"));
  EXPECT_EQ(wide, "b\x82\xA2" "a");
}

}  // namespace
}  // namespace scrivel::stringtext
