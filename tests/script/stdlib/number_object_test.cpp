/*
 * Pins down what the native number, boolean and math objects hand back when they are reached the
 * way a script reaches them. Each test starts its own engine, creates objects with make and goes
 * through call, get and put, so member lookup and argument conversion are exercised together with
 * the results. The engine is declared first because it destroys the objects at the end of the
 * test. Tables of cases compare texts, and the math table also compares value types.
 */
#include "script/stdlib/math_object.h"
#include "script/stdlib/math_functions.h"
#include "script/stdlib/native_call.h"
#include "script/stdlib/number_object.h"

#include <bit>

namespace scrivel {
namespace {

using namespace scrivel::testing;

TEST(NumberObject, KeepsNumericValuesAndConvertsThroughProperties) {
  TJBaseEngine engine;
  struct Case { TJValue arg; std::int32_t asInt; double asNumber; const char* text; };
  // Input that is no finite number becomes 0 in value and in text, as "abc", NaN and infinity
  // show. Other input keeps its own text: true still reads "true" although its number is 1, and
  // 2.5 keeps "2.5" while int truncates to 2.
  const Case cases[] = {
      {S("12"), 12, 12, "12"}, {S("abc"), 0, 0, "0"}, {TJValue::Bool(true), 1, 1, "true"},
      {D(2.5), 2, 2.5, "2.5"}, {TJValue::NaN(), 0, 0, "0"}, {TJValue::Infinity(false), 0, 0, "0"},
  };
  for (const auto& c : cases) {
    auto* n = make<TJNumberObject>(engine, {c.arg});
    EXPECT_EQ(get(n, "int").IntValue(), c.asInt) << c.text;
    EXPECT_EQ(get(n, "number").DoubleValue(), c.asNumber) << c.text;
    EXPECT_EQ(n->ToString(), c.text);
  }
  // The held value keeps its type: made from the string "12", the object yields a string and not
  // the integer 12.
  EXPECT_EQ(make<TJNumberObject>(engine, {S("12")})->ValueOf().Type(), vtString);
  auto* n = make<TJNumberObject>(engine, {I(65)});
  EXPECT_EQ(call(n, "toChar").ToString(), "A");
  // asChar works in the opposite direction to toChar: "B" stores its code 66, and an empty string
  // stores 0.
  put(n, "asChar", S("B"));
  EXPECT_EQ(get(n, "int").IntValue(), 66);
  put(n, "asChar", S(""));
  EXPECT_EQ(get(n, "int").IntValue(), 0);
}

TEST(NumberObject, FormattingMethodsAndConstants) {
  TJBaseEngine engine;
  struct Case { TJValue value; const char* method; std::initializer_list<TJValue> args; const char* out; };
  // With radix 2 the value is rounded first, so 3.7 becomes 4 and prints "100"; without a radix it
  // stays "3.7". Negative integers print as 32-bit two's complement, hence eight F digits for -1.
  const Case cases[] = {
      {I(255), "toString", {I(16)}, "FF"},    {I(-1), "toString", {I(16)}, "FFFFFFFF"},
      {I(5), "toString", {I(2)}, "101"},      {I(5), "toString", {I(10)}, "5"},
      {D(3.7), "toString", {I(2)}, "100"},    {D(3.7), "toString", {}, "3.7"},
      {D(123.456), "toFixed", {I(2)}, "123.46"}, {D(123.456), "toPrecision", {I(2)}, "123.46"},
      {D(123.456), "toFixed", {}, "123"},     {D(123.456), "toExponential", {I(2)}, "1.23E+2"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(call(make<TJNumberObject>(engine, {c.value}), c.method, c.args).ToString(), c.out) << c.method;
  auto* n = make<TJNumberObject>(engine);
  EXPECT_EQ(get(n, "NaN").Type(), vtNaN);
  // Comparing bits catches a difference in the last digit that a printed decimal could hide.
  // MAX_VALUE lies below the largest finite double, 0x7FEFFFFFFFFFFFFF; MIN_VALUE has the bit
  // pattern 1, the smallest positive double.
  EXPECT_EQ(std::bit_cast<std::uint64_t>(get(n, "MAX_VALUE").DoubleValue()), 0x7FEE42D130773B76u);
  EXPECT_EQ(std::bit_cast<std::uint64_t>(get(n, "MIN_VALUE").DoubleValue()), 1u);
  EXPECT_TRUE(get(n, "NEGATIVE_INFINITY").Negative());
  EXPECT_EQ(get(n, "POSITIVE_INFINITY").Type(), vtInfinity);
  EXPECT_TRUE(TJValue::Object(n).IsNumeric());
}

TEST(BooleanObject, WrapsOneBoolean) {
  TJBaseEngine engine;
  auto* b = make<TJBooleanObject>(engine, {S("x")});
  EXPECT_EQ(b->ToString(), "true");
  EXPECT_EQ(b->ToNumber(), 1);
  EXPECT_TRUE(get(b, "bool").BoolValue());
  // The text "false" stores false although it is not empty, so non-emptiness alone does not make a
  // string true.
  put(b, "bool", S("false"));
  EXPECT_EQ(b->ValueOf().BoolValue(), false);
  EXPECT_EQ(make<TJBooleanObject>(engine)->ToString(), "false");
}

TEST(MathObject, FunctionsGiveTheKindsOfTheirResults) {
  TJBaseEngine engine;
  auto* m = make<TJMathObject>(engine);
  struct Case { const char* method; std::initializer_list<TJValue> args; TJValueType type; const char* text; };
  // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Integer results keep the low
  // 32 bits, so floor of 4294967297.5, which is 2^32 + 1, gives 1. A missing argument gives
  // undefined, but max and min without arguments give the infinity that any number would replace.
  const Case cases[] = {
      {"round", {D(2.5)}, vtInteger, "2"},     {"round", {D(3.5)}, vtInteger, "4"},
      {"round", {D(-0.5)}, vtInteger, "0"},    {"round", {D(-2.5)}, vtInteger, "-2"},
      {"floor", {D(-1.5)}, vtInteger, "-2"},   {"ceil", {D(1.2)}, vtInteger, "2"},
      {"floor", {D(4294967297.5)}, vtInteger, "1"},
      {"abs", {I(-3)}, vtInteger, "3"},        {"abs", {D(-2.5)}, vtDouble, "2.5"},
      {"abs", {S("-7")}, vtInteger, "7"},      {"max", {}, vtInfinity, "-infinity"},
      {"min", {}, vtInfinity, "infinity"},     {"max", {I(1), S("x")}, vtNaN, "NaN"},
      {"max", {I(1), I(2)}, vtDouble, "2"},    {"min", {I(3), S("1")}, vtDouble, "1"},
      {"max", {I(1), TJValue::NaN()}, vtNaN, "NaN"},
      {"atan2", {I(1)}, vtUndefined, "undefined"}, {"pow", {I(2)}, vtUndefined, "undefined"},
      {"pow", {I(2), I(10)}, vtDouble, "1024"}, {"sqrt", {I(-1)}, vtNaN, "NaN"},
      {"log", {I(0)}, vtInfinity, "-infinity"}, {"log", {I(-1)}, vtNaN, "NaN"},
      {"asin", {I(2)}, vtNaN, "NaN"},          {"pow", {I(-8), D(0.5)}, vtNaN, "NaN"},
      {"exp", {}, vtUndefined, "undefined"},   {"sqrt", {I(16)}, vtDouble, "4"},
  };
  for (const auto& c : cases) {
    const TJValue r = call(m, c.method, c.args);
    // The text alone cannot tell an integer 2 from a double 2: round(2.5) and max(1, 2) both print
    // "2" but differ in type.
    EXPECT_EQ(r.Type(), c.type) << c.method << " " << c.text;
    EXPECT_EQ(r.ToString(), c.text) << c.method;
  }
  EXPECT_EQ(get(m, "PI").DoubleValue(), 3.141592653589793);
  EXPECT_EQ(get(m, "SQRT1_2").DoubleValue(), 0.7071067811865476);
  // One draw could fall in range by luck, so many are taken. An argument of 10 asks for integers 0
  // to 9; without one the result lies in [0, 1).
  for (int i = 0; i < 50; ++i) {
    const TJValue r = call(m, "random", {I(10)});
    ASSERT_EQ(r.Type(), vtInteger);
    ASSERT_TRUE(r.IntValue() >= 0 && r.IntValue() < 10);
    const double u = call(m, "random").ToNumber();
    ASSERT_TRUE(u >= 0 && u < 1);
  }
}

}  // namespace
}  // namespace scrivel
