#include "script/core/member_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "script/core/memory_budget.h"

namespace scrivel {
namespace {

// The engine's reference order for a set of keys: the plain ordered table.
std::vector<std::string> ReferenceOrder(const TCustomHashTable<int>& table) {
  std::vector<std::string> keys;
  for (const auto* e : table.Entries()) keys.push_back(e->key.Std());
  return keys;
}

std::vector<std::string> Listed(const TJMemberTable& table) {
  std::vector<std::string> keys;
  table.ForEach([&](const TJString& key, const TJValue&) { keys.push_back(key.Std()); });
  return keys;
}

class MemberTableOrder : public ::testing::TestWithParam<int> {};

// Members kept in one block and members past the size where the table takes a hash
// index come out in the same order as in every other engine table, through inserts in
// scrambled order, names differing only in case, removals and overwrites.
TEST_P(MemberTableOrder, MatchesTheEngineTableOrder) {
  const int n = GetParam();
  TJNotify holder;
  TJMemberTable members;
  TCustomHashTable<int> reference(23, TJKeyCase::Sensitive);
  std::vector<std::string> names;
  for (int i = 0; i < n; ++i) {
    const int k = i * 37 % n;
    names.push_back((k % 4 == 1 ? "M" : "m") + std::to_string(k / 2));
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    members.Put(&holder, TJString(names[i]), TJValue::Integer(static_cast<int>(i)));
    reference.Insert(TJString(names[i]))->value = static_cast<int>(i);
  }
  EXPECT_EQ(Listed(members), ReferenceOrder(reference));
  EXPECT_EQ(members.Count(), reference.Count());

  const std::uint32_t version = members.Version();
  for (std::size_t i = 0; i < names.size(); i += 3) {
    EXPECT_EQ(members.Remove(&holder, names[i]), reference.Remove(names[i]));
  }
  EXPECT_FALSE(members.Remove(&holder, "absent"));
  EXPECT_NE(members.Version(), version);
  members.Put(&holder, TJString(names.back()), TJValue::String("again"));
  reference.Insert(TJString(names.back()));
  EXPECT_EQ(Listed(members), ReferenceOrder(reference));
  for (const auto* e : reference.Entries()) {
    const TJValue* v = members.Get(e->key);
    ASSERT_NE(v, nullptr) << e->key.Std();
    if (e->key.Std() != names.back()) {
      EXPECT_EQ(v->IntValue(), e->value);
    }
  }
  EXPECT_EQ(members.Get(std::string_view("absent")), nullptr);
  members.Clear(&holder);
  EXPECT_EQ(members.Count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Sizes, MemberTableOrder, ::testing::Values(1, 2, 3, 7, 64, 65, 130),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "members" + std::to_string(info.param);
                         });

// Tables built alike share one layout: the second table of the same keys, in any order of
// insertion after the first key, takes no memory for keys; removing members moves a table
// to a layout of the rest, and once the last table goes every layout is given back.
TEST(MemberTableLayout, TablesBuiltAlikeShareTheirKeysUntilTheLastGoes) {
  TJNotify holder;
  const std::size_t before = TJMemoryBudget::Used();
  const auto build = [&](TJMemberTable& t, const std::vector<std::string>& names) {
    for (const std::string& n : names) t.Put(&holder, TJString(n), TJValue::Integer(static_cast<int>(n.size())));
  };
  {
    TJMemberTable first, second;
    build(first, {"left", "right", "name", "items"});
    const std::size_t one = TJMemoryBudget::Used() - before;
    build(second, {"left", "right", "name", "items"});
    const std::size_t two = TJMemoryBudget::Used() - before;
    EXPECT_LT(two - one, one) << "the second table repeats the keys";
    EXPECT_EQ(Listed(first), Listed(second));

    const auto without = [&](std::vector<std::string> keys, const std::vector<std::string>& gone) {
      std::erase_if(keys, [&](const std::string& k) { return std::find(gone.begin(), gone.end(), k) != gone.end(); });
      return keys;
    };
    ASSERT_TRUE(second.Remove(&holder, "right"));
    EXPECT_EQ(Listed(second), without(Listed(first), {"right"}));
    EXPECT_EQ(second.Get(std::string_view("name"))->IntValue(), 4);
    EXPECT_EQ(second.Get(std::string_view("right")), nullptr);
    second.Put(&holder, TJString("right"), TJValue::Integer(9));
    EXPECT_EQ(Listed(second), Listed(first));
    EXPECT_EQ(second.Get(std::string_view("right"))->IntValue(), 9);

    second.RemoveIf(&holder, [](const TJString& key, const TJValue&) { return key.Size() == 4; });
    EXPECT_EQ(Listed(second), without(Listed(first), {"left", "name"}));
    EXPECT_EQ(second.Get(std::string_view("items"))->IntValue(), 5);
    first.Clear(&holder);
    second.Clear(&holder);
  }
  EXPECT_EQ(TJMemoryBudget::Used(), before);
}

// A table adopting the layout of one built member by member has its keys, undefined, in
// the same order and no others; it takes values, grows past the keys it started with (up
// to the hash-indexed table), loses members like the built one and gives its memory back.
class MemberTableAdopt : public ::testing::TestWithParam<int> {};

TEST_P(MemberTableAdopt, StartsFromTheKeysAndGrowsPastThem) {
  const int n = GetParam();
  const auto key = [](const std::string& stem, int i) { return TJString(stem + std::to_string(i)); };
  TJNotify holder;
  const std::size_t before = TJMemoryBudget::Used();
  {
    TJMemberTable built, adopted;
    for (int i = 0; i < n; ++i) built.Put(&holder, key("k", i), TJValue::Integer(i));
    ASSERT_TRUE(adopted.Adopt(built.Layout()));
    EXPECT_FALSE(adopted.Adopt(built.Layout())) << "a table with storage adopts nothing";
    EXPECT_EQ(Listed(adopted), Listed(built));
    for (int i = 0; i < n; ++i) EXPECT_TRUE(adopted.Get(key("k", i))->IsUndefined());
    EXPECT_EQ(adopted.Get(key("x", 0)), nullptr);

    for (int i = 0; i < n; ++i) adopted.Put(&holder, key("k", i), TJValue::Integer(10 * i));
    for (int i = 0; i < 3; ++i) {
      built.Put(&holder, key("x", i), TJValue::Integer(-i));
      adopted.Put(&holder, key("x", i), TJValue::Integer(-i));
    }
    EXPECT_EQ(Listed(adopted), Listed(built));
    EXPECT_EQ(adopted.Count(), static_cast<std::size_t>(n) + 3);
    for (int i = 0; i < n; ++i) EXPECT_EQ(adopted.Get(key("k", i))->IntValue(), 10 * i);
    EXPECT_EQ(adopted.Get(key("x", 2))->IntValue(), -2);

    ASSERT_TRUE(adopted.Remove(&holder, key("k", 0)));
    ASSERT_TRUE(built.Remove(&holder, key("k", 0)));
    EXPECT_EQ(Listed(adopted), Listed(built));
    built.Clear(&holder);
    adopted.Clear(&holder);
  }
  EXPECT_EQ(TJMemoryBudget::Used(), before);
}

INSTANTIATE_TEST_SUITE_P(Sizes, MemberTableAdopt, ::testing::Values(1, 2, 3, 5, 63, 64),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "members" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace scrivel
