/*
 * Tests the TJRegExp engine class on its own, without script objects. run and replace record the
 * match they found in public fields such as index, lastIndex and subMatches, while split sets only
 * the input and leaves index at -1. Positions are byte offsets. replace and split return an
 * optional, which is empty when the pattern is invalid.
 */
#include "script/stdlib/regexp.h"

#include <gtest/gtest.h>

namespace scrivel {
namespace {

using Pieces = std::vector<std::string>;

TJRegExp make(std::string source, std::string_view flags = "") {
  return TJRegExp(std::move(source), TJRegExp::parseFlags(flags));
}

TEST(TJRegExp, RunRecordsTheLastMatch) {
  auto re = make("(a)(b)?");
  EXPECT_EQ(re.run("xac"), Pieces{"a"});
  EXPECT_EQ(re.index, 1);
  EXPECT_EQ(re.lastIndex, 2);
  // Entry 0 is the whole match and entry 1 the first group. The trailing "(b)?" took no part and
  // is dropped, so there are two entries and not three.
  EXPECT_EQ(re.subMatches, (Pieces{"a", "a"}));
  EXPECT_EQ(re.lastParen, "a");
  EXPECT_EQ(re.leftContext(), "x");
  EXPECT_EQ(re.rightContext(), "c");

  auto global = make("o", "g");
  EXPECT_EQ(global.run("foo boo"), (Pieces{"o", "o", "o", "o"}));
  EXPECT_EQ(global.index, 6);
  EXPECT_EQ(global.input, "foo boo");
  EXPECT_EQ(global.lastParen, "");

  // A run without a match wipes the previous match but still stores the new input.
  EXPECT_TRUE(global.run("xyz").empty());
  EXPECT_EQ(global.index, -1);
  EXPECT_EQ(global.lastMatch(), "");
  EXPECT_EQ(global.input, "xyz");
}

TEST(TJRegExp, OffsetsCountBytes) {
  auto re = make("b");
  // The literal is split before "b" because that letter is a hex digit and would be read as part
  // of the escape. Four bytes precede the match.
  re.run("\x82\xA0\x82\xA2" "b");
  EXPECT_EQ(re.index, 4);
}

TEST(TJRegExp, EmptyMatchesStepOneByte) {
  auto re = make("x*", "g");
  // The pattern matches nothing at 0, at 1 and at the end of the text, which makes three empty
  // pieces.
  EXPECT_EQ(re.run("ab"), (Pieces{"", "", ""}));
  const auto dash = [](const RegexMatch&, std::string_view) { return std::string("-"); };
  EXPECT_EQ(re.replace("abc", dash), "-a-b-c-");
  // After "aaa" is replaced, the empty match right behind it counts too, hence two dashes before
  // "c".
  EXPECT_EQ(make("a*", "g").replace("baaac", dash), "-b--c-");
}

TEST(TJRegExp, ReplaceTemplates) {
  struct Case {
    const char *source, *flags, *text, *templ, *result;
  };
  // A reference to a group that does not exist expands to nothing: $15 is not $1 followed by "5".
  // Braces end the number, so "${2}0" is group 2 and then a zero. A backslash makes the dollar
  // literal, and a "$" that starts no reference is copied as it is.
  const Case cases[] = {
      {"b", "g", "abcb", "[$&]", "a[b]c[b]"},
      {"b", "", "abcb", "[$&]", "a[b]cb"},
      {"(\\w+) (\\w+)", "", "john smith", "$2 $1", "smith john"},
      {"(\\w+) (\\w+)", "", "john smith", "\\$1", "$1"},
      {"(\\w+) (\\w+)", "", "john smith", "${2}0 ${&} $0", "smith0 john smith john smith"},
      {"(a)(b)?", "", "ac", "<$2|$1|$9|$15|$100>", "<|a|||>c"},
      {"a", "", "a", "$ $x ${x} \\\\ end\\", "$ $x ${x} \\ end\\"},
  };
  for (const auto& c : cases) {
    auto re = make(c.source, c.flags);
    const std::string templ = c.templ;
    EXPECT_EQ(re.replace(c.text, [&](const RegexMatch& m, std::string_view s) {
      return TJRegExp::expandTemplate(templ, m, s);
    }),
              c.result)
        << c.source << " " << c.templ;
  }
}

TEST(TJRegExp, ReplaceRecordsEachMatchBeforeItsReplacement) {
  auto re = make("\\d", "g");
  std::vector<std::int64_t> seen;
  EXPECT_EQ(re.replace("a1b2", [&](const RegexMatch&, std::string_view) {
    // index is read from inside the callback, where it must already belong to the current match:
    // the digits sit at bytes 1 and 3.
    seen.push_back(re.index);
    return std::string("#");
  }),
            "a#b#");
  EXPECT_EQ(seen, (std::vector<std::int64_t>{1, 3}));
}

TEST(TJRegExp, Split) {
  struct Case {
    const char *source, *text;
    std::int64_t limit;
    Pieces pieces;
  };
  // A limit of -1 means no limit, and 0 gives no pieces. Captured separators are not added to the
  // result. Empty pieces are kept, even at the end, but an empty pattern cuts between bytes
  // without adding empty pieces at either end.
  const Case cases[] = {
      {",", "a,b,,c", -1, {"a", "b", "", "c"}},
      {",", "a,b,c", 2, {"a", "b"}},
      {",", "a,b,c", 0, {}},
      {"(,)", "a,b", -1, {"a", "b"}},
      {",", "abc", -1, {"abc"}},
      {",", "", -1, {""}},
      {",", ",a,", -1, {"", "a", ""}},
      {".", "a.b", -1, {"", "", "", ""}},
      {"", "abc", -1, {"a", "b", "c"}},
      {",*", "a,b", -1, {"a", "b"}},
  };
  for (const auto& c : cases) {
    auto re = make(c.source);
    const auto pieces = re.split(c.text, c.limit);
    // Asserted and not merely expected, since the next line dereferences the optional.
    ASSERT_TRUE(pieces) << c.source;
    EXPECT_EQ(Pieces(pieces->begin(), pieces->end()), c.pieces) << c.source << " " << c.text;
    EXPECT_EQ(re.input, c.text);
    EXPECT_EQ(re.index, -1);  // splitting records no match
  }
}

TEST(TJRegExp, InvalidPatternMatchesNothing) {
  auto re = make("(", "g");
  EXPECT_TRUE(re.run("((").empty());
  EXPECT_EQ(re.replace("((", [](const RegexMatch&, std::string_view) { return std::string("x"); }), std::nullopt);
  // An empty optional keeps an invalid pattern apart from a split that yields no pieces.
  EXPECT_EQ(re.split("((", -1), std::nullopt);
}

TEST(TJRegExp, FlagsAndSource) {
  EXPECT_EQ(make("a", "gi").toString(), "/a/ig");
  EXPECT_EQ(make("a", "mgi").toString(), "/a/igm");
  auto re = make("A");
  EXPECT_TRUE(re.run("a").empty());
  // The pattern has already been used once, so the setter has to affect later runs. The flag also
  // survives setSource: "b" finds the "B" of "AB".
  re.setIgnoreCase(true);
  EXPECT_EQ(re.run("a"), Pieces{"a"});
  re.setSource("b");
  EXPECT_EQ(re.run("AB"), Pieces{"B"});
}

}  // namespace
}  // namespace scrivel
