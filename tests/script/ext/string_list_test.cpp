/*
 * Checks the line list on its own, without a script engine: splitting and joining text, comma text
 * in both directions, sorted insertion, comparison and index limits. Tables drive the text
 * conversions, while the sorted test changes one list step by step, so its expectations depend on
 * the order of the calls.
 */
#include "script/ext/string_list.h"

#include <gtest/gtest.h>

namespace scrivel {
namespace {

using Lines = std::vector<std::string>;

TStringList listOf(const Lines& lines) {
  TStringList list;
  for (const auto& line : lines) list.add(line);
  return list;
}

TEST(StringList, SplitsTextAtEveryKindOfLineBreak) {
  struct Case { std::string text; Lines lines; std::string back; };
  // A carriage return, a line feed and the pair of them end one line each, so "b\r\r\n" holds two
  // breaks and yields "b" and "". Joining ends the last line too, which is why "a\rb\nc" comes
  // back longer.
  const Case cases[] = {
      {"a\r\nb\r\n", {"a", "b"}, "a\r\nb\r\n"},
      {"a\rb\nc", {"a", "b", "c"}, "a\r\nb\r\nc\r\n"},
      {"a\n\nb\r\r\n", {"a", "", "b", ""}, "a\r\n\r\nb\r\n\r\n"},
      {"", {}, ""},
  };
  for (const auto& c : cases) {
    TStringList list;
    list.setText(c.text);
    EXPECT_EQ(list.lines(), c.lines) << c.text;
    EXPECT_EQ(list.text(), c.back) << c.text;
  }
}

TEST(StringList, CommaTextBothWays) {
  struct Case { Lines lines; std::string comma; };
  // A lone empty line is written as two quotes to tell it from an empty list; after a comma,
  // nothing is needed.
  const Case cases[] = {
      {{}, ""},
      {{""}, "\"\""},
      {{"a b", "c"}, "\"a b\",c"},
      {{"say \"hi\"", "x,y", "tab\there", ""}, "\"say \"\"hi\"\"\",\"x,y\",\"tab\there\","},
  };
  for (const auto& c : cases) EXPECT_EQ(listOf(c.lines).commaText(), c.comma);

  struct Read { std::string comma; Lines lines; };
  // Outside quotes a space separates like a comma, and an unclosed quote runs to the end.
  const Read reads[] = {
      {"a b", {"a", "b"}},
      {"a,,b", {"a", "", "b"}},
      {"a,", {"a", ""}},
      {"  \"x,\"\"y\"\"\" , z", {"x,\"y\"", "z"}},
      {"\"open", {"open"}},
      {"\"\"", {""}},
      {"", {}},
  };
  for (const auto& r : reads) {
    TStringList list;
    list.setCommaText(r.comma);
    EXPECT_EQ(list.lines(), r.lines) << r.comma;
  }
}

TEST(StringList, SortedListsPlaceAndIgnoreDuplicates) {
  TStringList list = listOf({"c", "a", "B"});
  list.setSorted(true);
  EXPECT_EQ(list.lines(), (Lines{"a", "B", "c"}));
  EXPECT_EQ(list.add("b"), 1u);  // equal to "B" when letter case is ignored
  EXPECT_EQ(list.count(), 3u);
  list.setDuplicates(true);
  // The new "b" goes behind its equal "B", giving a, B, b, c.
  EXPECT_EQ(list.add("b"), 2u);
  EXPECT_EQ(list.indexOf("C"), 3);
  EXPECT_THROW(list.insert(0, "x"), StringListError);

  // Turning on case sensitivity sorts the existing lines again.
  list.setDuplicates(false);
  list.setCaseSensitive(true);
  EXPECT_EQ(list.lines(), (Lines{"a", "b", "B", "c"}));
  EXPECT_EQ(list.indexOf("C"), -1);
}

TEST(StringList, OrdersLowerCaseBeforeUpperCaseWhenCaseMatters) {
  EXPECT_LT(compareLines("a", "A", LetterCase::Respect), 0);
  EXPECT_LT(compareLines("A", "b", LetterCase::Respect), 0);
  EXPECT_EQ(compareLines("abc", "ABC", LetterCase::Ignore), 0);
  EXPECT_LT(compareLines("ab", "abc", LetterCase::Ignore), 0);
}

TEST(StringList, RefusesIndexesOutsideTheList) {
  TStringList list = listOf({"a"});
  EXPECT_THROW(list.at(1), StringListError);
  EXPECT_THROW(list.remove(-1), StringListError);
  // Inserting at the count appends, although reading there is refused.
  list.insert(1, "b");
  EXPECT_EQ(list.lines(), (Lines{"a", "b"}));
  try {
    list.remove(5);
  } catch (const StringListError& e) {
    EXPECT_STREQ(e.what(), "List index out of bounds (5)");
  }
}

}  // namespace
}  // namespace scrivel
