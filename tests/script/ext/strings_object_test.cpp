/*
 * Drives the script-visible string list and string buffer directly from C++, through property
 * reads, writes and method calls on objects made in a bare engine. Failures are compared as error
 * class plus message, so the wording is part of what is fixed here. Within a test the calls build
 * on each other: later expectations hold only for the contents that earlier calls left behind.
 */
#include "script/ext/string_buffer_object.h"
#include "script/ext/strings_object.h"
#include "script/stdlib/native_call.h"

#include "script/core/object_factory.h"

#include <cstdio>
#include <filesystem>

namespace scrivel {
namespace {

using namespace scrivel::testing;

// A script object that is neither a list nor a buffer, for the case that addStrings must refuse.
// Its argument list is ignored.
struct PlainObject : TJObject {
  PlainObject(TJBaseEngine* engine, TJValueList*) : TJObject(engine) {}
};

TEST(StringsObject, LinesThroughPropertiesMethodsAndIndexes) {
  TJBaseEngine engine;
  auto* s = make<TJStringsObject>(engine, {S("a\r\nb\r\n")});
  EXPECT_EQ(s->ClassName(), "StringList");
  EXPECT_EQ(get(s, "count").IntValue(), 2);
  EXPECT_EQ(get(s, "text").ToString(), "a\r\nb\r\n");
  // The result is the index of the last line added: "x" lands at 2 and "y" at 3.
  EXPECT_EQ(call(s, "add", {S("x"), S("y")}).IntValue(), 3);
  EXPECT_EQ(get(s, "1").ToString(), "b");
  // Numbers are stored as their text, so this 7 later shows up in the comma text like any other
  // line.
  put(s, "1", I(7));
  EXPECT_EQ(get(s, "commaText").ToString(), "a,7,x,y");
  EXPECT_EQ(errorOf([&] { get(s, "4"); }), "EIndexError: 4");
  EXPECT_EQ(errorOf([&] { put(s, "-1", S("z")); }), "EIndexError: -1");
  // The separator follows the last line as well, just as a line break does in the text property.
  EXPECT_EQ(call(s, "toString", {S(",")}).ToString(), "a,7,x,y,");
  call(s, "insert", {I(0), S("first")});
  call(s, "delete", {I(1)});
  // After the insert and the delete the list is first, 7, x, y. The search ignores letter case, so
  // "X" finds "x" at 2; with no argument the answer is -1.
  EXPECT_EQ(call(s, "indexOf", {S("X")}).IntValue(), 2);
  EXPECT_EQ(call(s, "indexOf").IntValue(), -1);
  EXPECT_EQ(s->GetLength(), 4);
  TJValue item;
  s->GetItem(0, item);
  EXPECT_EQ(item.ToString(), "first");
}

TEST(StringsObject, ReportsMisuseWithItsErrors) {
  TJBaseEngine engine;
  auto* s = make<TJStringsObject>(engine);
  EXPECT_EQ(errorOf([&] { call(s, "insert", {I(0)}); }), "EStringsError: insert error");
  EXPECT_EQ(errorOf([&] { call(s, "delete"); }), "EStringsError: delete error");
  EXPECT_EQ(errorOf([&] { call(s, "delete", {I(3)}); }), "EStringListError: List index out of bounds (3)");
  EXPECT_EQ(errorOf([&] { call(s, "addStrings"); }), "EStringsError: addStrings error");
  EXPECT_EQ(errorOf([&] { call(s, "saveToFile"); }), "EStringsError: saveToFile error");
  EXPECT_EQ(errorOf([&] { call(s, "loadFromFile", {S("/nonexistent/file")}); }), "EStringsError: loadFromFile error");
  put(s, "sorted", TJValue::Bool(true));
  EXPECT_EQ(errorOf([&] { call(s, "insert", {I(0), S("x")}); }),
            "EStringListError: Operation not allowed on sorted list");

  // The base wrapper is made without a list behind it, so both a method and a property have to
  // report that instead of reaching for one.
  auto* wrapper = make<TJBaseStringsObject>(engine);
  EXPECT_EQ(errorOf([&] { call(wrapper, "add", {S("x")}); }), "EStringsError: strings is null");
  EXPECT_EQ(errorOf([&] { get(wrapper, "count"); }), "EStringsError: strings is null");
}

TEST(StringsObject, SortedListWithoutDuplicatesReturnsTheFirstIndex) {
  TJBaseEngine engine;
  auto* s = make<TJStringsObject>(engine);
  put(s, "sorted", TJValue::Bool(true));
  call(s, "add", {S("c"), S("b"), S("a")});
  // The lines were sorted to a, b, c, so adding "b" again answers the index of the existing line
  // and leaves the count at 3.
  EXPECT_EQ(call(s, "add", {S("b")}).IntValue(), 1);
  EXPECT_EQ(get(s, "count").IntValue(), 3);
  put(s, "duplicates", TJValue::Bool(true));
  call(s, "add", {S("b")});
  EXPECT_EQ(get(s, "commaText").ToString(), "a,b,b,c");
}

TEST(StringsObject, AddStringsAndAssignTakeListsArraysAndPlainValues) {
  TJBaseEngine engine;
  auto* source = make<TJStringsObject>(engine, {S("p\r\nq\r\n")});
  auto* buffer = make<TJStringBufferObject>(engine, {S("xy")});
  auto* s = make<TJStringsObject>(engine, {S("a")});
  // A list gives its lines, a buffer gives one line per byte ("xy" becomes x and y), and plain
  // values give their text.
  call(s, "addStrings", {TJValue::Object(source)});
  call(s, "addStrings", {TJValue::Object(buffer)});
  call(s, "addStrings", {I(1), I(2)});
  EXPECT_EQ(get(s, "commaText").ToString(), "a,p,q,x,y,1,2");
  // Assigning a list to itself must keep its lines. Clearing the target before reading the source
  // would leave 0 instead of 7.
  call(s, "assign", {TJValue::Object(s)});
  EXPECT_EQ(get(s, "count").IntValue(), 7);
  call(s, "assign", {TJValue::Object(source)});
  EXPECT_EQ(get(s, "commaText").ToString(), "p,q");
  auto* plain = make<PlainObject>(engine);
  EXPECT_EQ(errorOf([&] { call(s, "addStrings", {TJValue::Object(plain)}); }), "EStringsError: addStrings error");
}

TEST(StringsObject, SavesAndLoadsFiles) {
  TJBaseEngine engine;
  const std::string path = (std::filesystem::temp_directory_path() / "scrivel_strings_test.txt").string();
  auto* s = make<TJStringsObject>(engine, {S("one\r\ntwo\r\n")});
  call(s, "saveToFile", {S(path.c_str())});
  // Loading into a second object proves that the text came from the file and not from what the
  // first one still holds.
  auto* t = make<TJStringsObject>(engine);
  call(t, "loadFromFile", {S(path.c_str())});
  EXPECT_EQ(get(t, "text").ToString(), "one\r\ntwo\r\n");
  std::remove(path.c_str());
}

TEST(StringBufferObject, EditsBytesInPlace) {
  TJBaseEngine engine;
  // Two numbers mean a length and a fill byte, so 3 and 65 give "AAA". A single argument that
  // reads as a number is a length even when it is a string: "12" makes twelve zero bytes, while
  // "abc" is taken as content.
  EXPECT_EQ(make<TJStringBufferObject>(engine, {I(3), I(65)})->Buffer(), "AAA");
  EXPECT_EQ(make<TJStringBufferObject>(engine, {S("abc")})->Buffer(), "abc");
  EXPECT_EQ(make<TJStringBufferObject>(engine, {S("12")})->Buffer(), std::string(12, '\0'));

  auto* b = make<TJStringBufferObject>(engine, {S("hello")});
  struct Case { const char* method; std::initializer_list<TJValue> args; std::string out; };
  // These calls leave "hello" unchanged. Start positions outside the buffer are moved to its
  // nearest end, so a search from 99 still finds the "o" at 4. substring puts its bounds in order,
  // turning (4, 1) into the range 1 to 4, whereas the second argument of substr is a length.
  const Case reads[] = {
      {"indexOf", {S("l")}, "2"},        {"indexOf", {S("l"), I(3)}, "3"},
      {"indexOf", {S("o"), I(99)}, "4"}, {"indexOf", {S("h"), I(-5)}, "0"},
      {"lastIndexOf", {S("l")}, "3"},    {"lastIndexOf", {S("l"), I(2)}, "2"},
      {"lastIndexOf", {S("l"), I(-1)}, "-1"}, {"indexOf", {}, "-1"},
      {"substring", {I(4), I(1)}, "ell"}, {"substring", {I(-3), I(2)}, "he"},
      {"substr", {I(1), I(3)}, "ell"},   {"substr", {I(3)}, "lo"},
      {"substr", {}, ""},                {"charCodeAt", {I(1)}, "101"},
      {"charCodeAt", {I(9)}, "NaN"},     {"charCodeAt", {}, "NaN"},
  };
  for (const auto& c : reads) EXPECT_EQ(call(b, c.method, c.args).ToString().Std(), c.out) << c.method;
  // slice counts negative positions from the end: -3 of five bytes is 2, which leaves "llo".
  EXPECT_EQ(call(b, "slice", {I(-3)}).ToString(), "llo");
  EXPECT_EQ(call(b, "slice", {I(1), I(-1)}).ToString(), "ell");
  EXPECT_EQ(call(b, "slice").ToString(), "");
  EXPECT_EQ(get(b, "1").ToString(), "e");
  // Unlike the string list, the buffer accepts a negative index and counts it from the end.
  EXPECT_EQ(get(b, "-1").ToString(), "o");
  EXPECT_EQ(errorOf([&] { get(b, "5"); }), "EIndexError: 5");
  EXPECT_EQ(errorOf([&] { get(b, "1.5"); }), "EIndexError: 1.5");

  struct Edit { const char* method; std::initializer_list<TJValue> args; std::string out; };
  // The edits run on one buffer, so each row starts from the result of the row above and the order
  // matters. In ">hello!1<" the range 6 to 8 covers "!1", with the end left out. A reversed range
  // or a start past the end deletes nothing, and delete with one argument removes a single byte.
  const Edit edits[] = {
      {"append", {S("!"), I(1)}, "hello!1"},
      {"insert", {I(-4), S(">")}, ">hello!1"},
      {"insert", {I(99), S("<")}, ">hello!1<"},
      {"delete", {I(6), I(8)}, ">hello<"},
      {"delete", {I(3), I(2)}, ">hello<"},
      {"delete", {I(40)}, ">hello<"},
      {"replace", {I(1), I(6), S("HI")}, ">HI<"},
      {"delete", {I(3)}, ">HI"},
  };
  for (const auto& e : edits) {
    // An edit answers the buffer object itself, which lets scripts chain calls.
    EXPECT_EQ(call(b, e.method, e.args).ObjectValue(), b) << e.method;
    EXPECT_EQ(b->Buffer(), e.out) << e.method;
  }
  // A number written to an index is a byte value, here "A". Growing the length from 3 to 5 adds
  // zero bytes, and the expected string needs its explicit length because a C string would end at
  // the first of them.
  put(b, "0", I(0x41));
  put(b, "length", I(5));
  EXPECT_EQ(b->Buffer(), std::string("AHI\0\0", 5));
  call(b, "fill", {S("z")});
  EXPECT_EQ(b->Buffer(), "zzzzz");
  EXPECT_EQ(errorOf([&] { put(b, "length", I(-1)); }), "EStringError: length error -1");
  EXPECT_EQ(errorOf([&] { call(b, "insert", {I(1)}); }), "EStringError: insert error");
  EXPECT_EQ(errorOf([&] { call(b, "delete"); }), "EStringError: delete error");
  EXPECT_EQ(errorOf([&] { call(b, "replace", {I(1), I(2)}); }), "EStringError: replace error");
  EXPECT_TRUE(TJValue::Object(b).IsStringLike());
}

}  // namespace
}  // namespace scrivel
