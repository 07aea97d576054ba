/*
 * Checks which pattern syntax RegexMatcher accepts and where its matches lie. Offsets count bytes
 * from the start of the subject, with the end exclusive. Most tests use firstMatch for a single
 * search; the others keep the matcher and its RegexMatch to look at groups or validity. An invalid
 * pattern, a start beyond the end and runaway backtracking all show up the same way, as a search
 * that returns false.
 */
#include "script/stdlib/regex_matcher.h"

#include <gtest/gtest.h>

namespace scrivel {
namespace {

struct Found {
  bool matched;
  std::size_t begin, end;
};

// The zero offsets of a failed search are placeholders, so matched has to be checked before begin
// and end mean anything.
Found firstMatch(std::string_view pattern, std::string_view subject, RegexFlags flags = RegexFlags::None,
           std::size_t from = 0) {
  RegexMatcher matcher(pattern, flags);
  RegexMatch m;
  if (!matcher.search(subject, from, m)) return {false, 0, 0};
  return {true, m.begin(), m.end()};
}

TEST(RegexMatcher, SyntaxAndFlags) {
  struct Case {
    std::string pattern, subject;
    RegexFlags flags;
    bool matched;
    std::size_t begin, end;
  };
  // In multiline mode CR, LF and CRLF all end a line, so "^b" in "a\r\nb" starts at 3. With
  // greediness off, "(?-g)a+" takes a single "a" of "aaa"; in "(?i-g)A+(?g)B+" the lazy part must
  // still reach the first "b", so the match covers 0 to 4.
  const Case cases[] = {
      {"a.c", "xa\nc", RegexFlags::None, true, 1, 4},  // dot-all
      {"ABC", "xabc", RegexFlags::IgnoreCase, true, 1, 4},
      {"ABC", "xabc", RegexFlags::None, false, 0, 0},
      {"^b", "a\r\nb", RegexFlags::Multiline, true, 3, 4},
      {"^b", "a\rb", RegexFlags::Multiline, true, 2, 3},
      {"^b", "a\nb", RegexFlags::None, false, 0, 0},
      {"a$", "a\n", RegexFlags::None, false, 0, 0},  // "$" is the end of the input
      {"a\\Z", "a\n", RegexFlags::None, false, 0, 0},
      {"a\\Z", "ba", RegexFlags::None, true, 1, 2},
      {"\\Aa", "ba", RegexFlags::None, false, 0, 0},
      {"a$", "a\r\nb", RegexFlags::Multiline, true, 0, 1},
      {"\\bword\\b", "a word.", RegexFlags::None, true, 2, 6},
      {"\\x41+", "zAAB", RegexFlags::None, true, 1, 3},
      {"(a)\\1", "xaa", RegexFlags::None, true, 1, 3},
      {"(?i)b", "aB", RegexFlags::None, true, 1, 2},
      {"(?-g)a+", "aaa", RegexFlags::None, true, 0, 1},  // "g" is greediness
      {"(?i-g)A+(?g)B+", "aabb", RegexFlags::None, true, 0, 4},
      {"[(?-g)]a+", "gaa", RegexFlags::None, true, 0, 3},  // no modifier inside a set
      {"a b # comment", "ab", RegexFlags::None, false, 0, 0},
      {"(?x)a b # comment", "ab", RegexFlags::None, true, 0, 2},
      {"a(?#a comment)b", "ab", RegexFlags::None, true, 0, 2},
      {"\x82\xA0", "a\x82\xA0", RegexFlags::None, true, 1, 3},  // bytes, not characters
  };
  for (const auto& c : cases) {
    const Found f = firstMatch(c.pattern, c.subject, c.flags);
    EXPECT_EQ(f.matched, c.matched) << c.pattern;
    if (f.matched && c.matched) {
      EXPECT_EQ(f.begin, c.begin) << c.pattern;
      EXPECT_EQ(f.end, c.end) << c.pattern;
    }
  }
}

TEST(RegexMatcher, GroupsThatDidNotTakePart) {
  RegexMatcher matcher("(a)(b)?(c)?", RegexFlags::None);
  RegexMatch m;
  ASSERT_TRUE(matcher.search("xac", 0, m));
  // Group 3 took part, so the count is 3 even though group 2 did not. An absent group reads as
  // empty text, and only matched() tells it from a group that matched nothing.
  EXPECT_EQ(m.highest(), 3u);
  EXPECT_EQ(m.text("xac", 1), "a");
  EXPECT_FALSE(m.group(2).matched());
  EXPECT_EQ(m.text("xac", 2), "");
  EXPECT_EQ(m.text("xac", 3), "c");
  // The same RegexMatch is used again, so the groups of the first search must not linger. Group 9
  // is beyond the pattern's three and reads as empty.
  ASSERT_TRUE(matcher.search("xa", 0, m));
  EXPECT_EQ(m.highest(), 1u);  // trailing groups that did not take part are not counted
  EXPECT_EQ(m.text("xa", 9), "");
}

TEST(RegexMatcher, SearchesFromAnOffset) {
  const Found f = firstMatch("o", "foo boo", RegexFlags::None, 3);
  EXPECT_TRUE(f.matched);
  // The "o"s at 1 and 2 lie before the start offset, yet the result still counts from the
  // beginning of the subject.
  EXPECT_EQ(f.begin, 5u);
  EXPECT_FALSE(firstMatch("o", "foo", RegexFlags::None, 4).matched);
  // A start equal to the length is allowed and can give an empty match at the end; one byte
  // further, as in the search above, finds nothing.
  const Found empty = firstMatch("x*", "ab", RegexFlags::None, 2);
  EXPECT_TRUE(empty.matched);
  EXPECT_EQ(empty.begin, 2u);
}

TEST(RegexMatcher, InvalidPatternsNeverMatch) {
  // Besides PCRE2's own errors, every "(?" group that is neither a modifier switch nor a
  // comment: non-capturing groups, look-arounds, named and atomic groups.
  for (const char* pattern : {"(", "a{2,1}", "[z-a]", "\\", "(?:a)", "a(?=b)", "a(?!b)", "(?<=a)b", "(?<!a)b",
                              "(?>a)", "(?<n>a)", "(?P<n>a)", "(?i:a)", "(?)a"}) {
    RegexMatcher matcher(pattern, RegexFlags::None);
    EXPECT_FALSE(matcher.valid()) << pattern;
    EXPECT_FALSE(matcher.error().empty()) << pattern;
    RegexMatch m;
    // The subject contains "(", so a matcher that took the broken pattern "(" as literal text
    // would be caught here.
    EXPECT_FALSE(matcher.search("anything (", 0, m)) << pattern;
  }
}

TEST(RegexMatcher, RunawayBacktrackingEndsAsNoMatch) {
  // The run of "a"s can be divided among nested repeats in a huge number of ways, and the final
  // "!" defeats each of them. Since none of the patterns can match, giving up early is also the
  // right answer.
  const std::string subject = std::string(40, 'a') + "!";
  for (const char* pattern : {"^(a+)+$", "^(a|aa|aaa)*$", "^((a*)*)*b$"})
    EXPECT_FALSE(firstMatch(pattern, subject).matched) << pattern;
  // Deep recursion over a long subject is bounded the same way.
  EXPECT_FALSE(firstMatch("^(a|b)*c$", std::string(200000, 'a')).matched);
}

}  // namespace
}  // namespace scrivel
