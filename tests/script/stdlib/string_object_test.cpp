/*
 * Tests the String object: its character methods, text conversions, regular-expression methods and
 * element access. Two ways of counting meet here: length, charAt and indexing count characters of
 * the code page, where one character may take two bytes, while sizeOf and the regular-expression
 * methods count bytes. Most cases create a fresh object through OnString and call one method;
 * element access goes through GetIndexedValue and PutIndexedValue, whose optional list gives a
 * range.
 */
#include "script/stdlib/string_object.h"

#include "script/core/error_names.h"
#include "script_objects_fixture.h"

namespace scrivel {
namespace {

using Pieces = std::vector<std::string>;

class StringObject : public testing::ScriptObjects {};

// "あい" followed by "a".
const std::string kAiA = "\x82\xA0\x82\xA2" "a";

TEST_F(StringObject, CountsCharactersOfTheCodePage) {
  TJObject* s = New("String", {Str(kAiA)});
  // Two double-byte characters and one single-byte one make three characters in five bytes.
  EXPECT_EQ(Member(s, "length"), "3");
  EXPECT_EQ(Call(s, "sizeOf").ToString(), "5");
  EXPECT_EQ(Call(s, "charAt", {Int(1)}).ToString(), "\x82\xA2");
  EXPECT_EQ(Call(s, "charCodeAt", {Int(2)}).ToString(), "97");
  // The code of a double-byte character has its first byte in the high half: 0x82 and 0xA0 give
  // 0x82A0. fromCharCode below splits it again.
  EXPECT_EQ(Call(s, "charCodeAt", {Int(0)}).IntValue(), 0x82A0);
  EXPECT_TRUE(Call(s, "charCodeAt", {Int(3)}).IsNaN());
  EXPECT_TRUE(Call(s, "charCodeAt").IsNaN());
  EXPECT_EQ(Call(s, "fromCharCode", {Int(0x82A0), Int(97)}).ToString(), "\x82\xA0" "a");
  EXPECT_TRUE(s->IsArray());
  TJValue item;
  // Item access also goes by character, so item 1 is the second double-byte character and not the
  // second byte.
  s->GetItem(1, item);
  EXPECT_EQ(item.ToString(), "\x82\xA2");
}

TEST_F(StringObject, MethodsWithoutArguments) {
  struct Case {
    const char* method;
    const char* result;  // nullptr: undefined
  };
  const Case cases[] = {
      {"concat", nullptr}, {"indexOf", nullptr}, {"lastIndexOf", nullptr}, {"anchor", nullptr},
      {"link", nullptr},   {"fontcolor", nullptr}, {"localeCompare", nullptr}, {"split", nullptr},
      {"replace", nullptr}, {"fromCharCode", nullptr}, {"charAt", ""}, {"slice", ""},
      {"substr", ""},      {"substring", ""},      {"multiply", ""},       {"search", "-1"},
      {"match", "null"},   {"crypt", ""},
  };
  for (const auto& c : cases) {
    const TJValue r = OnString("abc", c.method);
    // A null expected text cannot be compared as a string, so undefined is recognised by its type.
    if (c.result == nullptr)
      EXPECT_TRUE(r.IsUndefined()) << c.method;
    else
      EXPECT_EQ(r.ToString(), c.result) << c.method;
  }
}

TEST_F(StringObject, TextMethods) {
  struct Case {
    const char* text;
    const char* method;
    std::vector<TJValue> args;
    const char* result;
  };
  // Negative positions differ by method: slice(-2) counts from the end and gives "ef", while
  // substr(-2, 2) starts at 0 and gives "ab". A start of -1 does not limit lastIndexOf, which
  // finds the "a" at 3. substring swaps reversed bounds, so (4, 1) gives "bcd". reverse keeps the
  // two bytes of a character in order. crypt looks at the first eight characters only, so
  // "password" and "passwordX" give the same text.
  const Case cases[] = {
      {"abc", "indexOf", {Str("")}, "-1"},
      {"abc", "indexOf", {Str("c"), Int(5)}, "-1"},
      {"abcabc", "lastIndexOf", {Str("a"), Int(-1)}, "3"},
      {"abcabc", "lastIndexOf", {Str("a"), Int(2)}, "0"},
      {"abcdef", "slice", {Int(-2)}, "ef"},
      {"abcdef", "slice", {Int(1), Int(-1)}, "bcde"},
      {"abcdef", "substr", {Int(-2), Int(2)}, "ab"},
      {"abcdef", "substring", {Int(4), Int(1)}, "bcd"},
      {"abc", "concat", {Str("d"), Int(1)}, "abcd1"},
      {"x", "multiply", {Int(3)}, "xxx"},
      {"x", "multiply", {Int(0)}, ""},
      {"  a b  ", "trim", {}, "a b"},
      {"  a b  ", "trimLeft", {}, "a b  "},
      {"  a b  ", "trimRight", {}, "  a b"},
      {"aBc", "toUpperCase", {}, "ABC"},
      {"aBc", "toLowerCase", {}, "abc"},
      {"ab\x82\xA0", "reverse", {}, "\x82\xA0" "ba"},
      {"b", "localeCompare", {Str("a")}, "1"},
      {"abc", "toString", {}, "abc"},
      {"t", "bold", {}, "<B>t</B>"},
      {"t", "fixed", {}, "<TT>t</TT>"},
      {"t", "anchor", {Str("n")}, "<A NAME=\"n\">t</A>"},
      {"t", "link", {Str("u")}, "<A HREF=\"u\">t</A>"},
      {"t", "fontcolor", {Str("red")}, "<FONT COLOR=\"red\">t</FONT>"},
      {"t", "fontsize", {Int(3)}, "<FONT SIZE=\"3\">t</FONT>"},
      {"t", "strike", {}, "<STRIKE>t</STRIKE>"},
      {"t", "sup", {}, "<SUP>t</SUP>"},
      {"password", "crypt", {Str("Xy")}, "Xy2PtsPf0839Y"},
      {"passwordX", "crypt", {Str("Xy")}, "Xy2PtsPf0839Y"},
      {"\x82\xA0", "toUTF8", {}, "\xE3\x81\x82"},
      {"\xE3\x81\x82", "fromUTF8toSJIS", {}, "\x82\xA0"},
      {"A\x82\xA0", "toWide", {}, "A"},  // UTF-16 bytes up to the first zero byte
      {"\x88\x9F", "toJIS", {}, "\x1B$B0!"},
      {"\x1B$B0!\x1B(B", "toSJIS", {}, "\x88\x9F"},
      {"\xA4\xA2\xA4\xA4", "toSJIS", {}, "\xA4\xA2\xA4\xA4"},
      {"\x1B$B0!", "fromJIStoEUC", {}, "\xB0\xA1"},
      {"\xB1", "fromSJIStoEUC", {}, "\x8E\xB1"},
      {"\xB6\xDE", "fromSJIStoJIS", {}, "\x1B$B%,"},
      {"A1\xB6\xDE", "toZenkaku", {}, "\x82`\x82P\x83K"},
      {"\x82`\x82P\x83K", "toHankaku", {}, "A1\xB6\xDE"},
      {"\x83J", "toHiragana", {}, "\x82\xA9"},
      {"\x82\xA9", "toKatakana", {}, "\x83J"},
  };
  for (const auto& c : cases) EXPECT_EQ(OnString(c.text, c.method, c.args).ToString(), c.result) << c.text << "." << c.method;
}

TEST_F(StringObject, RegularExpressionMethods) {
  // A string separator is a pattern and not plain text: "." matches all three bytes and leaves
  // four empty pieces.
  EXPECT_EQ(Items(OnString("a.b", "split", {Str(".")})), (Pieces{"", "", "", ""}));
  EXPECT_EQ(Items(OnString("a,b,c", "split", {Str(","), Int(2)})), (Pieces{"a", "b"}));
  EXPECT_EQ(Items(OnString("a,b,c", "split", {Str(","), Int(0)})), Pieces{});
  // With three arguments the middle one holds the flags and the last one the limit.
  EXPECT_EQ(Items(OnString("a,B,c", "split", {Str("b"), Str("i"), Int(1)})), Pieces{"a,"});
  EXPECT_EQ(OnString("aaa", "replace", {Str("a"), Str("x")}).ToString(), "xaa");
  // Given two arguments, "g" acts as both flag and replacement, so all three letters become "g";
  // "x" above is no flag and replaces only the first. With three arguments the two roles are
  // separate.
  EXPECT_EQ(OnString("aaa", "replace", {Str("a"), Str("g")}).ToString(), "ggg");
  EXPECT_EQ(OnString("aaa", "replace", {Str("a"), Str("g"), Str("x")}).ToString(), "xxx");
  // Without a replacement the match is removed.
  EXPECT_EQ(OnString("aaa", "replace", {Str("a")}).ToString(), "aa");
  EXPECT_EQ(OnString("a(b", "replace", {Str("("), Str("x")}).ToString(), "");

  TJObject* re = New("RegExp", {Str("(\\d)"), Str("g")});
  EXPECT_EQ(OnString("a1b2", "replace", {TJValue::Object(re), Str("<$1>")}).ToString(), "a<1>b<2>");
  EXPECT_EQ(Items(OnString("a1b2c", "split", {TJValue::Object(re)})), (Pieces{"a", "b", "c"}));
  EXPECT_EQ(Items(OnString("a1b2c", "match", {TJValue::Object(re)})), (Pieces{"1", "2"}));
  // match updates the shared object as well, which holds the last of the two digits.
  EXPECT_EQ(Member(shared, "$1"), "2");
  EXPECT_EQ(Items(OnString("abc", "match", {Str("x")})), Pieces{"<null>"});
  // Offsets of the regular-expression methods are bytes.
  EXPECT_EQ(OnString(kAiA, "search", {Str("a")}).ToString(), "4");
  // With "g" the position is that of the last match: the digits are at 1 and 3.
  EXPECT_EQ(OnString("a1b2", "search", {Str("\\d"), Str("g")}).ToString(), "3");
  EXPECT_EQ(OnString("abc", "search", {Str("[")}).ToString(), "-1");
}

TEST_F(StringObject, ElementAccess) {
  TJObject* s = New("String", {Str("abc")});
  // Turns an index error into "!" plus its message, so values and failures can be compared as
  // plain texts.
  const auto read = [&](const TJValue& key, TJValueList* range = nullptr) {
    TJValue v;
    try {
      s->GetIndexedValue(key, v, range);
    } catch (const EJThrow& e) {
      EXPECT_EQ(e.ErrorName(), errors::kIndexError);
      return "!" + e.Message();
    }
    return v.ToString().Std();
  };
  // Valid indexes for three characters run from -3 to 2, with -1 as the last one. A string that
  // reads as a number, such as "0x1", is an index too.
  EXPECT_EQ(read(Int(-1)), "c");
  EXPECT_EQ(read(Str("0x1")), "b");
  EXPECT_EQ(read(Int(3)), "!3");
  EXPECT_EQ(read(Int(-4)), "!-4");
  EXPECT_EQ(read(TJValue::Double(1.5)), "!1.5");
  EXPECT_EQ(read(Str("nothing")), "!nothing");
  EXPECT_EQ(read(Str("length")), "3");
  TJValueList range;
  range.AddInteger(0);
  range.AddInteger(2);
  // The range is half open: from 0 up to but not including 2.
  EXPECT_EQ(read(Int(2), &range), "ab");

  struct Case {
    TJValue key;
    std::vector<std::int32_t> range;
    const char* value;
    const char* text;
  };
  // The new text may be longer or shorter than what it replaces, and an empty one deletes. When a
  // range is given, it decides and not the key: {-2, 3} covers 1 to 3 and leaves "a". A reversed
  // range such as {2, 1} replaces nothing and inserts at 2, and one that starts beyond the end
  // changes nothing.
  const Case writes[] = {
      {Int(1), {}, "XY", "aXYc"}, {Str("2"), {}, "Z", "abZ"}, {Int(-1), {}, "", "ab"}, {Int(2), {0, 2}, "Q", "Qc"},
      {Int(1), {2, 1}, "_", "ab_c"}, {Int(9), {5, 9}, "_", "abc"}, {Int(1), {-2, 3}, "", "a"},
  };
  for (const auto& c : writes) {
    // Each write gets a new object, because the previous one has changed its text.
    TJObject* t = New("String", {Str("abc")});
    TJValueList args;
    for (auto i : c.range) args.AddInteger(i);
    t->PutIndexedValue(c.key, Str(c.value), c.range.empty() ? nullptr : &args);
    EXPECT_EQ(Member(t, "text"), c.text) << c.key.ToString().Std();
  }
  // Writing at the length does not append; it throws, as does a fractional index given as text.
  EXPECT_THROW(s->PutIndexedValue(Int(3), Str("x"), nullptr), EJThrow);
  EXPECT_THROW(s->PutIndexedValue(Str("2.5"), Str("x"), nullptr), EJThrow);
  s->PutIndexedValue(Str("tag"), Str("x"), nullptr);  // a name, not an index
  EXPECT_EQ(read(Str("tag")), "x");
  EXPECT_EQ(Member(s, "text"), "abc");
  TJObject* wide = New("String", {Str(kAiA)});
  // Both bytes of the first character are replaced; writing a single byte would leave half a
  // character behind.
  wide->PutIndexedValue(Int(0), Str("b"), nullptr);
  EXPECT_EQ(Member(wide, "text"), "b\x82\xA2" "a");
}

TEST_F(StringObject, ConversionsOfTheObject) {
  TJObject* s = New("String", {Str("12")});
  EXPECT_EQ(s->ToNumber(), 12);
  EXPECT_TRUE(s->ToBoolean());
  EXPECT_EQ(s->ToChar(), '1');
  EXPECT_FALSE(New("String")->ToBoolean());
  s->PutMember("str", Str("x"));
  EXPECT_EQ(s->ToString(), "x");
  // Two characters times 2^30 make 2^31 bytes, one more than a signed 32-bit length can hold, so
  // an error is raised.
  EXPECT_THROW(OnString("ab", "multiply", {Int(1 << 30)}), EJThrow);
}

}  // namespace
}  // namespace scrivel
