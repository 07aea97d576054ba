#include "script/core/member_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace
}  // namespace scrivel
