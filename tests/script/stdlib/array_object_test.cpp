/*
 * Checks the script array: its methods, construction, element access, length, string form and the
 * lifetime of objects it holds. Most cases are table rows: a fixture builds an array from given
 * elements, calls a method by name as a script would, and compares compact text forms of both the
 * result and the array afterwards. Separate tests handle what needs several steps or direct access
 * to reference counts and the object factory. The last test runs a whole script, because it
 * concerns errors raised in calls from the host.
 */
#include "script/stdlib/array_object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/core/base_engine.h"
#include "script/core/object_factory.h"
#include "script/core/scrivel.h"
#include "script/stdlib/string_object.h"
#include "support/case_name.h"

namespace scrivel {
namespace {

// Values in one compact text: 1, 1.5d, "s", u (undefined), null, [..] for arrays.
std::string Show(const TJValue& v) {
  // Nested arrays are shown by recursion, so an array that contains itself must not be passed
  // here; the test of cycles compares ToString instead.
  switch (v.Type()) {
    case vtUndefined: return "u";
    case vtString: return "\"" + v.StrValue().Std() + "\"";
    // The suffix tells a double from an integer, so a method that changes the type of a number is
    // noticed even if the value is equal.
    case vtDouble: return v.ToString().Std() + "d";
    case vtObject:
      if (v.ObjectValue()->Tag() == TJObjectTag::Array) {
        auto* a = static_cast<TJArrayObject*>(v.ObjectValue());
        std::string out = "[";
        for (std::size_t i = 0; i < a->Elements().Count(); ++i) out += (i ? "," : "") + Show(a->Elements().Get(i));
        return out + "]";
      }
      return "<" + v.ObjectValue()->ClassName().Std() + ">";
    default: return v.ToString().Std();
  }
}

TJValue I(std::int32_t i) { return TJValue::Integer(i); }
TJValue D(double d) { return TJValue::Double(d); }
TJValue S(const char* s) { return TJValue::String(s); }
// A default-constructed value is undefined.
const TJValue U;

class ArrayTest : public ::testing::Test {
 protected:
  ArrayTest() {
    engine_.SetArrayMaker(MakeArray);
    engine_.RegisterClass("Array", TJClassInfo::Of<TJArrayObject>());
  }

  // Runs the constructor with the values as its arguments, so a single number means a length:
  // Make({I(3)}) gives three undefined elements. Use From to get an array that holds just the
  // number 3.
  TJArrayObject* Make(const std::vector<TJValue>& values) {
    TJValueList args;
    for (const TJValue& v : values) args.Add(v);
    return NewObject<TJArrayObject>(&engine_, &args);
  }

  // Takes the values as elements whatever their number or type, so From({I(3)}) gives [3].
  TJArrayObject* From(const std::vector<TJValue>& elements) {
    TJValueList items;
    for (const TJValue& v : elements) items.Add(v);
    return static_cast<TJArrayObject*>(MakeArray(&engine_, items));
  }

  // Calls a method as a script would; an error shows as "Name:message".
  std::string Call(TJObject* o, const char* method, const std::vector<TJValue>& args) {
    TJValueList list;
    for (const TJValue& v : args) list.Add(v);
    TJValue f, result;
    try {
      // The method is looked up as a member first and then called, and a script error from either
      // step is turned into text. An error without a message ends in the colon, as in
      // "EIndexError:".
      o->GetMember(method, TJIndexMode::Member, f);
      f.FuncValue()->CallNative(&list, result);
    } catch (const EJThrow& e) {
      return e.ErrorName() + ":" + e.Message();
    }
    return Show(result);
  }

  TJBaseEngine engine_;
};

// The contents afterwards are checked for failing calls too, which shows whether an error left the
// array untouched or partly changed.
struct MethodCase {
  std::vector<TJValue> elements;
  const char* method;
  std::vector<TJValue> args;
  const char* result;
  const char* after;
};

// The index goes into the name because many rows share a method, and test names within a suite
// must be unique.
const auto methodName = [](const auto& info) { return ::tavolin::testing::CaseName(info.index, info.param.method); };

class ArrayMethods : public ArrayTest, public ::testing::WithParamInterface<MethodCase> {};

TEST_P(ArrayMethods, GiveResultAndContents) {
  const MethodCase& c = GetParam();
  TJArrayObject* a = From(c.elements);
  // Taken before the call, since the method may change the array and a failure message should show
  // what it started from.
  std::string before = Show(TJValue::Object(a));
  EXPECT_EQ(Call(a, c.method, c.args), c.result) << before << "." << c.method;
  EXPECT_EQ(Show(TJValue::Object(a)), c.after) << before << "." << c.method;
}

// add returns the position of the new element, push the new length: adding a third element gives
// 2, while pushing two onto two gives 4. Without an argument add returns undefined and changes
// nothing. unshift keeps its arguments in their order. delete turns 1.4 into position 1, and a
// position outside the array is an error.
INSTANTIATE_TEST_SUITE_P(Editing, ArrayMethods, ::testing::Values(
    MethodCase{{I(1), I(2)}, "add", {I(3)}, "2", "[1,2,3]"},
    MethodCase{{I(1)}, "add", {}, "u", "[1]"},
    MethodCase{{I(1), I(2)}, "push", {I(3), I(4)}, "4", "[1,2,3,4]"},
    MethodCase{{I(1), I(2)}, "push", {}, "2", "[1,2]"},
    MethodCase{{I(1), I(2)}, "unshift", {I(0), S("z")}, "[0,\"z\",1,2]", "[0,\"z\",1,2]"},
    MethodCase{{I(1), I(2)}, "pop", {}, "2", "[1]"},
    MethodCase{{}, "pop", {}, "u", "[]"},
    MethodCase{{I(1), I(2)}, "shift", {}, "1", "[2]"},
    MethodCase{{}, "shift", {}, "u", "[]"},
    MethodCase{{I(1), I(2), I(3)}, "reverse", {}, "[3,2,1]", "[3,2,1]"},
    MethodCase{{I(1), I(2), I(3)}, "delete", {D(1.4)}, "[1,3]", "[1,3]"},
    MethodCase{{I(1), I(2), I(3)}, "delete", {I(3)}, "EIndexError:", "[1,2,3]"},
    MethodCase{{I(1), I(2), I(3)}, "delete", {I(-1)}, "EIndexError:", "[1,2,3]"},
    MethodCase{{I(1)}, "delete", {}, "[1]", "[1]"},
    MethodCase{{I(1), I(2)}, "clear", {}, "[]", "[]"}),
    methodName);

// A negative slice position counts from the end: with three elements -2 becomes 1 and gives [2,3].
// A start of -5 is still negative after that, at -2, and gives an empty array rather than the
// whole one. The end is exclusive and limited to the length. join writes undefined and null as
// empty text and turns its separator into text, so 0 between 1, 2.5 and "x" gives "102.50x".
INSTANTIATE_TEST_SUITE_P(Copies, ArrayMethods, ::testing::Values(
    MethodCase{{I(1), U, TJValue::Null(), I(3)}, "join", {}, "\"1,,,3\"", "[1,u,null,3]"},
    MethodCase{{U}, "join", {S("-")}, "\"\"", "[u]"},
    MethodCase{{I(1), D(2.5), S("x")}, "join", {I(0)}, "\"102.50x\"", "[1,2.5d,\"x\"]"},
    MethodCase{{I(1), I(2)}, "toString", {}, "\"1,2\"", "[1,2]"},
    MethodCase{{I(1), I(2), I(3)}, "slice", {I(-2)}, "[2,3]", "[1,2,3]"},
    MethodCase{{I(1), I(2), I(3)}, "slice", {I(-5)}, "[]", "[1,2,3]"},
    MethodCase{{I(1), I(2), I(3)}, "slice", {I(2), I(1)}, "[]", "[1,2,3]"},
    MethodCase{{I(1), I(2), I(3)}, "slice", {I(1), I(-1)}, "[2]", "[1,2,3]"},
    MethodCase{{I(1), I(2), I(3)}, "slice", {I(1), I(99)}, "[2,3]", "[1,2,3]"},
    MethodCase{{I(1), I(2), I(3)}, "slice", {}, "[1,2,3]", "[1,2,3]"},
    MethodCase{{I(1)}, "concat", {}, "u", "[1]"},
    MethodCase{{I(1)}, "concat", {S("ab"), I(4)}, "[1,\"ab\",4]", "[1]"}),
    methodName);

// With fewer than two arguments splice returns undefined and leaves the array alone. A negative
// count removes nothing but still inserts, and position 3 of three elements is a valid place to
// append while 4 is not. For start 1 and count 5, removal begins at position 5, which fails before
// any element is lost.
INSTANTIATE_TEST_SUITE_P(Splice, ArrayMethods, ::testing::Values(
    MethodCase{{I(1), I(2), I(3)}, "splice", {}, "u", "[1,2,3]"},
    MethodCase{{I(1), I(2), I(3)}, "splice", {I(1)}, "u", "[1,2,3]"},
    MethodCase{{I(1), I(2), I(3)}, "splice", {I(1), I(1), S("x"), S("y")}, "[2]", "[1,\"x\",\"y\",3]"},
    MethodCase{{I(1), I(2), I(3)}, "splice", {I(1), I(5)}, "EIndexError:", "[1,2,3]"},
    MethodCase{{I(1), I(2), I(3)}, "splice", {I(-2), I(2)}, "[2,3]", "[1]"},
    MethodCase{{I(1), I(2), I(3)}, "splice", {I(0), I(0), I(9)}, "[]", "[9,1,2,3]"},
    MethodCase{{I(1), I(2), I(3)}, "splice", {I(3), I(-1), I(9)}, "[]", "[1,2,3,9]"},
    MethodCase{{I(1), I(2), I(3)}, "splice", {I(4), I(0), I(9)}, "EIndexError:", "[1,2,3]"},
    // removal runs from the highest position down: position 0 goes before -1 fails
    MethodCase{{I(1), I(2), I(3)}, "splice", {I(-4), I(2)}, "EIndexError:", "[2,3]"}),
    methodName);

// The default order compares integer values, not text, so 10 comes after 9 and strings without a
// number all count as 0. Conversion rounds to the nearest integer with halves going to the even
// one, so 1.5 counts as 2 just like 2.5 and stays behind the 2. The row with both 32-bit limits
// would catch a comparison by subtraction, which overflows there.
INSTANTIATE_TEST_SUITE_P(DefaultSort, ArrayMethods, ::testing::Values(
    MethodCase{{I(3), I(1), I(2)}, "sort", {}, "[1,2,3]", "[1,2,3]"},
    MethodCase{{I(10), I(9), I(1)}, "sort", {}, "[1,9,10]", "[1,9,10]"},
    MethodCase{{S("b"), S("a")}, "sort", {}, "[\"b\",\"a\"]", "[\"b\",\"a\"]"},
    // equal keys keep their order: 2.5 and 2 both count as 2, "x" and "y" as 0
    MethodCase{{D(2.5), S("y"), I(2), S("x"), D(1.5), I(-1)}, "sort", {},
               "[-1,\"y\",\"x\",2.5d,2,1.5d]", "[-1,\"y\",\"x\",2.5d,2,1.5d]"},
    MethodCase{{S("12"), I(3), S("0x10")}, "sort", {}, "[3,\"12\",\"0x10\"]", "[3,\"12\",\"0x10\"]"},
    MethodCase{{I(2147483647), I(-2147483647 - 1), I(0)}, "sort", {},
               "[-2147483648,0,2147483647]", "[-2147483648,0,2147483647]"},
    MethodCase{{}, "sort", {}, "[]", "[]"},
    MethodCase{{I(1), I(2)}, "sort", {I(1)}, "ETypeError:sort compare function error", "[1,2]"}),
    methodName);

TEST_F(ArrayTest, DefaultSortIsAStableMergeSortOnLargeInputs) {
  std::vector<TJValue> values;
  // Integers and doubles alternate, with keys from 0 to 100, so a thousand values repeat each key
  // many times. The added 0.2 is lost in the conversion and leaves the key as it was.
  for (int i = 0; i < 1000; ++i) values.push_back(i % 2 ? I((i * 7919) % 101) : D((i * 7919) % 101 + 0.2));
  TJArrayObject* a = From(values);
  Call(a, "sort", {});
  for (std::size_t i = 1; i < a->Elements().Count(); ++i) {
    const TJValue& prev = a->Elements().Get(i - 1);
    const TJValue& cur = a->Elements().Get(i);
    ASSERT_LE(prev.ToInteger(), cur.ToInteger()) << i;
  }
  // Ordered neighbours alone would not reveal lost elements, so the count is checked as well.
  EXPECT_EQ(a->Length(), 1000);
}

// Only a lone number is a length: 2.5 is converted to 2, the string "3" becomes an element, and
// two numbers are two elements. A negative length throws.
TEST_F(ArrayTest, ConstructionTakesOneNumberAsLength) {
  EXPECT_EQ(Show(TJValue::Object(Make({I(3)}))), "[u,u,u]");
  EXPECT_EQ(Show(TJValue::Object(Make({D(2.5)}))), "[u,u]");
  EXPECT_EQ(Show(TJValue::Object(Make({S("3")}))), "[\"3\"]");
  EXPECT_EQ(Show(TJValue::Object(Make({I(1), I(2)}))), "[1,2]");
  EXPECT_EQ(Show(TJValue::Object(Make({}))), "[]");
  EXPECT_THROW(Make({I(-1)}), EJThrow);
}

TEST_F(ArrayTest, ElementAccessGrowsAndRefusesNegativeIndices) {
  TJArrayObject* a = From({});
  TJValue v;
  // Reading past the end also grows the array: asking an empty one for position 5 leaves six
  // undefined elements.
  a->GetMember("5", TJIndexMode::Index, v);
  EXPECT_EQ(a->Length(), 6);
  // Index text may be hexadecimal, so this sets position 1. The key "x" below is no number and
  // becomes an ordinary member, which does not show among the elements.
  a->PutMember("0x1", I(7), nullptr, TJIndexMode::Index);
  a->PutMember("x", I(8), nullptr, TJIndexMode::Index);
  EXPECT_EQ(Show(TJValue::Object(a)), "[u,7,u,u,u,u]");
  a->GetMember("x", TJIndexMode::Index, v);
  EXPECT_EQ(Show(v), "8");
  // Caught by hand because EXPECT_THROW cannot look at the error's name and message; ADD_FAILURE
  // marks the case where nothing is thrown.
  try {
    a->GetMember("-1", TJIndexMode::Index, v);
    ADD_FAILURE();
  } catch (const EJThrow& e) {
    EXPECT_EQ(e.ErrorName(), "EIndexError");
    EXPECT_EQ(e.Message(), "-1");
  }
  EXPECT_THROW(a->PutMember("-2", I(1), nullptr, TJIndexMode::Index), EJThrow);
  EXPECT_THROW(a->GetMember("1.5", TJIndexMode::Index, v), EJThrow);  // a missing member: EKeyError
  EXPECT_THROW(a->GetMember("99999999", TJIndexMode::Index, v), EJThrow);  // beyond the size limit
}

TEST_F(ArrayTest, LengthPadsAndTruncates) {
  TJArrayObject* a = From({I(1), I(2), I(3)});
  // Writing the length resizes the array: 5 pads three elements with two undefined ones, and 1
  // then drops all but the first.
  a->PutMember("length", I(5));
  EXPECT_EQ(Show(TJValue::Object(a)), "[1,2,3,u,u]");
  a->PutMember("length", I(1));
  EXPECT_EQ(Show(TJValue::Object(a)), "[1]");
  a->PutMember("length", I(0));
  EXPECT_EQ(Show(TJValue::Object(a)), "[]");
  EXPECT_THROW(a->PutMember("length", I(-1)), EJThrow);
}

TEST_F(ArrayTest, ConcatAndAssignTakeArrayLikeSources) {
  TJValueList text;
  text.Add(S("ab"));
  // A string object is array-like and spreads into its characters, whereas a plain string value is
  // added by concat as one element and refused by assign.
  TJStringObject* s = NewObject<TJStringObject>(&engine_, &text);
  TJArrayObject* a = From({I(1)});
  s->AddRef();  // held by the test: passing them as arguments must not free them
  a->AddRef();
  EXPECT_EQ(Call(a, "concat", {TJValue::Object(From({I(2), I(3)})), I(4)}), "[1,2,3,4]");
  EXPECT_EQ(Call(a, "concat", {TJValue::Object(s)}), "[1,\"a\",\"b\"]");
  // assign replaces the whole state, so a member set by a script disappears along with the old
  // elements.
  a->PutMember("tag", I(1));
  EXPECT_EQ(Call(a, "assign", {TJValue::Object(s)}), "[\"a\",\"b\"]");
  EXPECT_FALSE(a->HasKey("tag"));
  // Source and target are the same array here, so an assign that emptied the target before reading
  // the source would lose the elements.
  EXPECT_EQ(Call(a, "assign", {TJValue::Object(a)}), "[\"a\",\"b\"]");
  EXPECT_EQ(Call(a, "assign", {S("ab")}), "ETypeError:array assign error");
  EXPECT_EQ(Call(a, "assign", {}), "ETypeError:array assign error");
  a->Release();
  s->Release();
}

TEST_F(ArrayTest, ClearDropsScriptMembersButKeepsMethods) {
  TJArrayObject* a = From({I(1)});
  a->PutMember("tag", I(1));
  Call(a, "clear", {});
  EXPECT_FALSE(a->HasKey("tag"));
  // The method must still be found after clear, and the returned length of 1 shows that the old
  // element is gone.
  EXPECT_EQ(Call(a, "push", {I(5)}), "1");
}

TEST_F(ArrayTest, RemovedObjectsOutliveTheirRemoval) {
  TJObject* o = NewObject<TJObject>(&engine_);
  TJArrayObject* a = From({TJValue::Object(o), TJValue::Object(o)});
  // Both positions hold their own reference to the one object.
  EXPECT_EQ(o->RefCount(), 2);
  EXPECT_EQ(Call(a, "pop", {}), "<Object>");
  EXPECT_EQ(Call(a, "shift", {}), "<Object>");
  EXPECT_EQ(o->RefCount(), 0);  // floating again, as a new object, until someone holds it
  // Reading the class name touches the object itself, which must still exist although its count
  // has dropped to zero.
  EXPECT_EQ(o->ClassName(), "Object");
}

// The array watches its elements in its own name, beside what its members hold: a dying
// object leaves undefined at each of its positions and in the member, and one held as an
// element and a member is watched on after either place lets go of it.
TEST_F(ArrayTest, ADyingElementLeavesUndefinedWhereItWas) {
  // Kept out of the engine's factory, so that clearing the factory below ends the two plain
  // objects but not the array. The test's own reference keeps the array until the final Release.
  auto* a = NewObject<TJArrayObject>(&engine_, nullptr, TJRegistration::Unregistered);
  a->AddRef();
  TJObject* dying = NewObject<TJObject>(&engine_);
  TJObject* kept = NewObject<TJObject>(&engine_);
  a->Elements().Add(TJValue::Object(dying));
  a->Elements().Add(I(7));
  a->Elements().Add(TJValue::Object(dying));
  a->Elements().Add(TJValue::Object(kept));
  a->PutMember("same", TJValue::Object(dying));
  a->PutMember("other", TJValue::Object(kept));
  a->Elements().Delete(3);  // `kept` stays watched for its member
  // The mirror case of the deletion above: this object loses its member but must stay watched for
  // positions 0 and 2.
  EXPECT_TRUE(a->RemoveKey("same"));
  engine_.Factory().Clear();
  EXPECT_EQ(Show(TJValue::Object(a)), "[u,7,u]");
  // Starts as 1 so that an undefined value afterwards can only come from the lookup.
  TJValue v = I(1);
  EXPECT_TRUE(a->GetValue("other", v));
  EXPECT_TRUE(v.IsUndefined());
  a->Release();
}

TEST_F(ArrayTest, StringFormIsTheJoinAndCyclesJoinEmpty) {
  TJArrayObject* a = From({I(1), I(2)});
  a->AddRef();
  a->Elements().Add(TJValue::Object(a));
  // The third element is the array itself, which joins as empty text and leaves just the trailing
  // comma.
  EXPECT_EQ(a->ToString(), "1,2,");
  EXPECT_EQ(a->ValueOf().StrValue(), "1,2,");
  EXPECT_TRUE(a->IsArray());
  EXPECT_EQ(a->GetLength(), 3);
  // Breaks the cycle first. The array holds a reference to itself, which would keep its count
  // above zero after the test's Release.
  a->Elements().Clear();
  a->Release();
}

// Once the main program has run, errors of event handlers are reported, not raised; an
// error of a sort compare function must still leave the sort for the caller to catch.
TEST(ArraySort, CompareErrorsReachTheCallerInHostCalls) {
  TScrivel scrivel;
  ASSERT_TRUE(scrivel.Compile(
      "function f() {\n"
      "  try { [2, 1].sort(function (a, b) { throw 'stop'; }); return 'finished'; }\n"
      "  catch (e) { return 'caught ' + e; }\n"
      "}\n"));
  scrivel.Run();
  TJValue result;
  // Calling the function after Run has finished makes this a host call, the situation in which
  // handler errors would otherwise only be reported.
  ASSERT_TRUE(scrivel.CallFunction("f", std::vector<THostValue>{}, result));
  // The text comes from the script's catch block, so the error must have left sort; "finished"
  // would mean that sort returned normally.
  EXPECT_EQ(result.ToString(), "caught stop");
}

}  // namespace
}  // namespace scrivel
