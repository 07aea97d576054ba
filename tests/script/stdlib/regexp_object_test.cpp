/*
 * Tests the RegExp object as scripts see it: construction, its methods and the members a match
 * leaves behind. That state lives in two places, the object that ran the match and the shared
 * object, which the fixture connects to each new RegExp. Checks on the shared object therefore
 * depend on the order of the calls before them, while each test starts with a fresh fixture.
 */
#include "script/stdlib/regexp_object.h"

#include "script_objects_fixture.h"

namespace scrivel {
namespace {

using Pieces = std::vector<std::string>;

class RegExpObject : public testing::ScriptObjects {};

TEST_F(RegExpObject, ConstructionFlagsAndText) {
  EXPECT_EQ(Call(New("RegExp", {Str("a"), Str("gi")}), "toString").ToString(), "/a/ig");
  EXPECT_EQ(New("RegExp", {Str("a"), Str("gimx")})->ToString().Std(), "/a/");  // too long: no flag
  // A RegExp value brings its own flags, and the second argument is then ignored: "i" does not
  // appear. The flags print in a fixed order, so "mg" comes out as "gm".
  EXPECT_EQ(New("RegExp", {TJValue::RegExp("x+", "mg"), Str("i")})->ToString().Std(), "/x+/gm");
  EXPECT_EQ(New("RegExp")->ToString().Std(), "//");
  TJObject* re = New("RegExp", {Str("b")});
  // Writes to source and global must reach the next exec, which would otherwise still look for a
  // single "b".
  re->PutMember("source", Str("c"));
  re->PutMember("global", TJValue::Bool(true));
  EXPECT_EQ(Items(Call(re, "exec", {Str("cbc")})), (Pieces{"c", "c"}));
}

TEST_F(RegExpObject, ExecRecordsStateAndDollarMembers) {
  TJObject* re = New("RegExp", {Str("(a)(b)?")});
  // exec lists whole matches and not groups, so there is one item; the groups are read through the
  // dollar members.
  EXPECT_EQ(Items(Call(re, "exec", {Str("ac")})), Pieces{"a"});
  EXPECT_EQ(Member(re, "$1"), "a");
  EXPECT_EQ(Member(re, "$2"), "");
  EXPECT_EQ(Member(re, "lastParen"), "a");
  EXPECT_EQ(Member(re, "index"), "0");
  EXPECT_EQ(Member(re, "lastIndex"), "1");

  TJObject* o = New("RegExp", {Str("o"), Str("g")});
  EXPECT_EQ(Items(Call(o, "exec", {Str("foo boo")})), (Pieces{"o", "o", "o", "o"}));
  // With "g" the members describe the last of the four matches, the "o" at byte 6.
  EXPECT_EQ(Member(o, "index"), "6");
  EXPECT_EQ(Member(o, "rightContext"), "");
  EXPECT_EQ(Member(o, "leftContext"), "foo bo");

  TJObject* many = New("RegExp", {Str("(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)")});
  EXPECT_TRUE(Call(many, "test", {Str("abcdefghijk")}).BoolValue());
  // Two digits are read as one group number: $11 is the eleventh group, "k".
  EXPECT_EQ(Member(many, "$11"), "k");
}

TEST_F(RegExpObject, SharedObjectFollowsEveryMatch) {
  EXPECT_TRUE(Call(New("RegExp", {Str("(\\d+)")}), "test", {Str("ab12")}).BoolValue());
  EXPECT_EQ(Member(shared, "$1"), "12");
  EXPECT_EQ(Member(shared, "leftContext"), "ab");
  EXPECT_EQ(Member(shared, "input"), "ab12");
  EXPECT_EQ(Member(shared, "source"), "(\\d+)");

  // A failed match empties it, but keeps its input for exec() without argument.
  EXPECT_TRUE(Call(New("RegExp", {Str("x")}), "exec", {Str("abc")}).IsNull());
  EXPECT_EQ(Member(shared, "lastMatch"), "");
  EXPECT_EQ(Member(shared, "$1"), "");
  EXPECT_EQ(Member(shared, "input"), "ab12");
  // The input comes from the shared object and is still "ab12", not the "abc" of the failed exec,
  // so the first digit found is "1".
  EXPECT_EQ(Items(Call(New("RegExp", {Str("\\d")}), "exec")), Pieces{"1"});

  // test() without argument changes nothing.
  EXPECT_FALSE(Call(New("RegExp", {Str("")}), "test").BoolValue());
  EXPECT_EQ(Member(shared, "lastMatch"), "1");
}

TEST_F(RegExpObject, ReplaceAndSplit) {
  EXPECT_EQ(Call(New("RegExp", {Str("b"), Str("g")}), "replace", {Str("abcb"), Str("[$&]")}).ToString(), "a[b]c[b]");
  EXPECT_EQ(Call(New("RegExp", {Str("b")}), "replace", {Str("abcb"), Str("[$&]")}).ToString(), "a[b]cb");
  TJObject* names = New("RegExp", {Str("(\\w+) (\\w+)")});
  EXPECT_EQ(Call(names, "replace", {Str("john smith"), Str("$2 $1")}).ToString(), "smith john");
  EXPECT_EQ(Member(shared, "$2"), "smith");  // replace runs test() first
  EXPECT_EQ(Call(names, "replace").ToString(), "");
  // An invalid pattern gives an empty text and not the unchanged input; split below gives an empty
  // array in the same situation.
  EXPECT_EQ(Call(New("RegExp", {Str("(")}), "replace", {Str("a(b"), Str("x")}).ToString(), "");

  TJObject* comma = New("RegExp", {Str(",")});
  EXPECT_EQ(Items(Call(comma, "split", {Str("a,b,,c")})), (Pieces{"a", "b", "", "c"}));
  EXPECT_EQ(Items(Call(comma, "split", {Str("a,b,c"), Int(2)})), (Pieces{"a", "b"}));
  EXPECT_EQ(Items(Call(comma, "split")), Pieces{});
  EXPECT_EQ(Items(Call(New("RegExp", {Str("[")}), "split", {Str("a[b")})), Pieces{});
  EXPECT_EQ(Member(comma, "index"), "-1");  // split records no match
}

TEST_F(RegExpObject, SwitchCaseLiteralLoadsTheSharedObject) {
  EXPECT_TRUE(TJRegExpObject::TestLiteral(shared, TJValue::RegExp("^(\\d+)$", "i"), Str("42")));
  EXPECT_EQ(Member(shared, "$1"), "42");
  EXPECT_EQ(shared->ToString().Std(), "/^(\\d+)$/i");
  // The literal is loaded before it is tried, so even a failed case replaces the source and drops
  // the "42" that $1 held.
  EXPECT_FALSE(TJRegExpObject::TestLiteral(shared, TJValue::RegExp("x", ""), Str("42")));
  EXPECT_EQ(Member(shared, "source"), "x");
  EXPECT_EQ(Member(shared, "$1"), "");
}

TEST_F(RegExpObject, ResetByClearMembers) {
  Call(New("RegExp", {Str("b")}), "test", {Str("abc")});
  EXPECT_EQ(Member(shared, "$0"), "b");
  // Clearing brings back the state before any match: empty texts and an index of -1.
  shared->ClearMembers();
  EXPECT_EQ(Member(shared, "$0"), "");
  EXPECT_EQ(Member(shared, "index"), "-1");
}

}  // namespace
}  // namespace scrivel
