#include "script/core/byte_string.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/core/memory_budget.h"

namespace scrivel {
namespace {

TEST(ByteStringTest, FindBytes) {
  struct Case {
    std::string_view text, needle;
    std::size_t from, expected;
  };
  constexpr std::size_t npos = std::string_view::npos;
  const Case cases[] = {
      {"a,b,c", ",", 0, 1},       {"a,b,c", ",", 2, 3},     {"a,b,c", ",", 4, npos},
      {"word7 word71", "word7", 1, 6}, {"aaaa", "aa", 1, 1}, {"abc", "bc", 1, 1},
      {"abc", "abcd", 0, npos},   {"abc", "c", 3, npos},    {"abc", "x", 9, npos},
      {"", "ab", 0, npos},        {"abc", "", 2, 2},        {"", "", 0, 0},
      {std::string_view("a\0b\0c", 5), std::string_view("\0c", 2), 0, 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FindBytes(c.text, c.needle, c.from), c.expected) << c.text << " " << c.needle << " " << c.from;
}

// Appending a text's own bytes to it, short and long, across every growth of its buffer.
TEST(ByteStringTest, AppendsItsOwnBytes) {
  for (const std::string& start : {std::string("ab"), std::string(200, 'x')}) {
    TJString s(start);
    std::string expected = start;
    for (int i = 0; i < 6; ++i) {
      s.Append(s.View());
      expected += expected;
      ASSERT_EQ(s.View(), expected) << start.size() << " round " << i;
    }
    const TJString copy = s;
    s.Append(copy.View().substr(1, 3));
    EXPECT_EQ(s.View(), expected + expected.substr(1, 3));
    EXPECT_EQ(copy.View(), expected);
  }
}

TEST(ByteStringTest, ReserveKeepsTheTextAndSharesNothing) {
  TJString shared("abc");
  const std::uint32_t hash = shared.Hash();
  TJString s = shared;
  s.Reserve(1000);
  EXPECT_EQ(s.View(), "abc");
  EXPECT_EQ(s.Hash(), hash);
  const char* bytes = s.Data();
  for (int i = 0; i < 99; ++i) s.Append("0123456789");
  EXPECT_EQ(s.Data(), bytes);  // appends within the reserved room stay in place
  EXPECT_EQ(s.Size(), 993u);
  EXPECT_EQ(shared.View(), "abc");
  s.Reserve(kMaxStringBytes + 1);  // past the limit: nothing reserved, nothing raised
  EXPECT_EQ(s.Data(), bytes);
}

// Short texts reuse their blocks; the budget sees every byte given back either way.
TEST(ByteStringTest, BudgetCountsShortAndLongTextsBack) {
  const std::size_t before = TJMemoryBudget::Used();
  for (int round = 0; round < 3; ++round) {
    std::vector<TJString> texts;
    for (int i = 0; i < 5000; ++i) texts.emplace_back(std::string(static_cast<std::size_t>(i % 120), 'q'));
    for (TJString& t : texts) t.Append("tail");
    EXPECT_GT(TJMemoryBudget::Used(), before);
  }
  EXPECT_EQ(TJMemoryBudget::Used(), before);
}

}  // namespace
}  // namespace scrivel
