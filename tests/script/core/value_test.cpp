/*
 * Pins down the script value type: its setters, its conversions to text, number, integer, boolean
 * and character, and its unary, binary and comparison operators. Most tests walk a table of inputs
 * and expected results, with short helpers building the values. Expected types are checked beside
 * the text where two kinds print alike, and the operands are added to failure messages so that a
 * failing row can be recognised.
 */
#include "script/core/value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "script/core/exceptions.h"

namespace scrivel {
namespace {

TJValue I(int i) { return TJValue::Integer(i); }
TJValue D(double d) { return TJValue::Double(d); }
TJValue S(const char* s) { return TJValue::String(s); }
TJValue B(bool b) { return TJValue::Bool(b); }
TJValue Inf(bool negative = false) { return TJValue::Infinity(negative); }

std::string Str(const TJValue& v) { return v.ToString().Std(); }

// Setters choose the kind from the value: a null object becomes vtNull, and a double that is not
// finite becomes vtNaN or vtInfinity with its sign kept. For regular expressions, the unknown flag
// v is dropped from "gimxyzuv" while the others stay in order.
TEST(ValueTest, SettersClearAndNormalise) {
  TJValue v = S("abc");
  v.SetInteger(3);
  EXPECT_EQ(v.Type(), vtInteger);
  v.SetObject(nullptr);
  EXPECT_EQ(v.Type(), vtNull);
  v.SetDouble(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(v.Type(), vtNaN);
  v.SetDouble(-std::numeric_limits<double>::infinity());
  ASSERT_EQ(v.Type(), vtInfinity);
  EXPECT_TRUE(v.Negative());
  v.SetRegExp("a+b", "gimxyzuv");
  EXPECT_EQ(v.RegExpFlags(), "gimxyzu");
  EXPECT_EQ(Str(v), "/a+b/gimxyzu");
}

TEST(ValueTest, CopiesShareStringBytes) {
  TJValue a = S("shared text");
  TJValue b = a;
  // Compares storage and not just content, so a copy that duplicated the text would fail here.
  EXPECT_TRUE(a.StrValue().SameBytesAs(b.StrValue()));
  b.MutableStr().Append("!");  // copy-on-write: a keeps its text
  EXPECT_EQ(Str(a), "shared text");
  EXPECT_EQ(Str(b), "shared text!");
}

// Text carries at most 15 significant digits, which is why 0.1 + 0.2 prints as 0.3 and
// 999999999999999.9 rounds up to 1E15. Plain notation holds for 123456789012345 and for 0.0001;
// from 1e15 upwards and at 0.00001 the exponent form takes over, without a plus sign or padding
// zeros.
TEST(ValueTest, DoubleToString) {
  const struct {
    double in;
    const char* out;
  } cases[] = {
      {2.0, "2"},
      {0.1, "0.1"},
      {1e15, "1E15"},
      {123456789012345.0, "123456789012345"},
      {0.0001, "0.0001"},
      {0.00001, "1E-5"},
      {0.00000015, "1.5E-7"},
      {0.1 + 0.2, "0.3"},
      {-2.5, "-2.5"},
      {1.0 / 3.0, "0.333333333333333"},
      {999999999999999.9, "1E15"},
      {1.5e300, "1.5E300"},
      {-1.25e-10, "-1.25E-10"},
      {100.0, "100"},
      {12345.678, "12345.678"},
      {0.0, "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(Str(D(c.in)), c.out) << c.in;
}

TEST(ValueTest, ToStringOfKinds) {
  EXPECT_EQ(Str(TJValue()), "undefined");
  EXPECT_EQ(Str(TJValue::Null()), "null");
  EXPECT_EQ(Str(B(true)), "true");
  EXPECT_EQ(Str(I(-42)), "-42");
  EXPECT_EQ(Str(Inf()), "infinity");
  EXPECT_EQ(Str(Inf(true)), "-infinity");
  EXPECT_EQ(Str(TJValue::NaN()), "NaN");
}

// The two conversions differ in strictness. ToNumber accepts fractions, exponents and a trailing
// blank, while ToInteger gives 0 unless the text is a whole number that fits an int: "3.7" yields
// 3.7 and 0, and "2147483648" yields 0 because it is one too large. A leading blank and the
// hexadecimal prefixes 0x, $ and x suit both, and an incomplete "1e" or "0x" is 0 in both.
TEST(ValueTest, StringConversions) {
  const struct {
    const char* text;
    double number;
    int integer;
  } cases[] = {
      {"12", 12, 12},
      {"0x1A", 26, 26},
      {"$1A", 26, 26},
      {"x10", 16, 16},
      {"3.7", 3.7, 0},
      {" 42", 42, 42},
      {"42 ", 42, 0},
      {"3.5e2", 350, 0},
      {"-1.5E-1", -0.15, 0},
      {"abc", 0, 0},
      {"", 0, 0},
      {"-17", -17, -17},
      {"2147483648", 2147483648.0, 0},
      {"-2147483648", -2147483648.0, -2147483647 - 1},
      {"1e", 0, 0},
      {"0x", 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(S(c.text).ToNumber(), c.number) << c.text;
    EXPECT_EQ(S(c.text).ToInteger(), c.integer) << c.text;
  }
}

// Ties go to the even neighbour, so 2.5 becomes 2 and 3.5 becomes 4. Values beyond the int range
// wrap modulo 2^32: 4294967297 is 2^32 + 1 and gives 1, and 2147483648 gives the smallest int,
// written as a subtraction because its magnitude does not fit an int literal.
TEST(ValueTest, DoubleToIntegerRoundsHalfToEvenAndWraps) {
  const struct {
    double in;
    int out;
  } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {2.6, 3}, {-0.4, 0}, {4294967297.0, 1}, {2147483648.0, -2147483647 - 1}};
  for (const auto& c : cases) EXPECT_EQ(D(c.in).ToInteger(), c.out) << c.in;
}

// Doubles are cut towards zero here instead of rounded: -0.9 is false, though rounding would make
// it -1, and 1.5 gives character 1, not 2. A string is true when it is not empty, so "0" is true,
// and its character is its first byte. An integer keeps its low byte: 0x141 becomes 0x41.
TEST(ValueTest, BooleanAndCharConversions) {
  const struct {
    TJValue v;
    bool boolean;
    int ch;
  } cases[] = {
      {D(0.5), false, 0},   {D(-0.9), false, 0},          {D(1.5), true, 1},  {TJValue::NaN(), true, 0},
      {S(""), false, 0},    {S("0"), true, '0'},           {I(0), false, 0},   {I(0x141), true, 0x41},
      {TJValue(), false, 0}, {TJValue::Null(), false, 0}, {Inf(), true, 0},    {TJValue::RegExp("", ""), false, 0},
      {B(true), true, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.v.ToBoolean(), c.boolean) << Str(c.v);
    EXPECT_EQ(c.v.ToChar(), c.ch) << Str(c.v);
  }
}

// NaN and infinity report the type name "number" and still do not count as numeric. A string is
// numeric only if its whole text parses, so "1a" is not.
TEST(ValueTest, IsNumericAndTypeName) {
  const struct {
    TJValue v;
    bool numeric;
    const char* type;
  } cases[] = {
      {I(1), true, "number"},           {D(1.5), true, "number"},          {B(false), true, "boolean"},
      {S("1.0"), true, "string"},       {S("0x1f"), true, "string"},       {S("1a"), false, "string"},
      {TJValue::NaN(), false, "number"}, {Inf(), false, "number"},         {TJValue(), false, "undefined"},
      {TJValue::Null(), false, "null"}, {TJValue::RegExp("a", "g"), false, "regexp"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.v.IsNumeric(), c.numeric) << Str(c.v);
    EXPECT_EQ(c.v.TypeName(), c.type) << Str(c.v);
  }
}

// One operator row. The type is stated apart from the text because an integer 8 and a double 8
// both print as "8".
struct OpCase {
  TJBinaryOp op;
  TJValue l, r;
  TJValueType type;
  const char* text;
};

// Addition of numbers yields a double even for two integers, and a string on either side turns it
// into concatenation. Remainder and bit operators convert to int first with half-to-even rounding:
// 5.5 % 2 becomes 6 % 2, which is 0. Shift counts wrap at 32, so 1 << 33 is 1 << 1. Shr works on
// the unsigned pattern, turning -8 into 4294967288 and then 2147483644, but a count of 0 leaves -1
// because the result is stored as an int.
TEST(ValueTest, BinaryOperations) {
  const OpCase cases[] = {
      {TJBinaryOp::Add, I(7), I(1), vtDouble, "8"},
      {TJBinaryOp::Add, S("7"), I(1), vtString, "71"},
      {TJBinaryOp::Add, I(1), S("7"), vtString, "17"},
      {TJBinaryOp::Add, B(true), B(true), vtDouble, "2"},
      {TJBinaryOp::Add, TJValue::Null(), I(1), vtDouble, "1"},
      {TJBinaryOp::Add, D(1.7e308), D(1.7e308), vtInfinity, "infinity"},
      {TJBinaryOp::Sub, D(-1.7e308), D(1.7e308), vtInfinity, "-infinity"},
      {TJBinaryOp::Mul, D(-1e200), D(1e200), vtInfinity, "-infinity"},
      {TJBinaryOp::Div, I(1), I(0), vtInfinity, "infinity"},
      {TJBinaryOp::Div, I(-1), I(0), vtInfinity, "-infinity"},
      {TJBinaryOp::Div, I(0), I(0), vtNaN, "NaN"},
      {TJBinaryOp::Div, I(1), I(4), vtDouble, "0.25"},
      {TJBinaryOp::Mod, I(5), I(0), vtNaN, "NaN"},
      {TJBinaryOp::Mod, I(-7), I(2), vtInteger, "-1"},
      {TJBinaryOp::Mod, D(5.5), I(2), vtInteger, "0"},
      {TJBinaryOp::Mod, I(-2147483647 - 1), I(-1), vtInteger, "0"},
      {TJBinaryOp::Sar, I(-8), I(1), vtInteger, "-4"},
      {TJBinaryOp::Shr, I(-8), I(1), vtInteger, "2147483644"},
      {TJBinaryOp::Shl, I(1), I(33), vtInteger, "2"},
      {TJBinaryOp::Shr, I(-1), I(0), vtInteger, "-1"},
      {TJBinaryOp::BitAnd, I(6), S("3"), vtInteger, "2"},
      {TJBinaryOp::BitXor, I(6), I(3), vtInteger, "5"},
      {TJBinaryOp::BitOr, D(4.5), I(1), vtInteger, "5"},
  };
  for (const auto& c : cases) {
    TJValue r = BinaryOperation(c.op, c.l, c.r);
    EXPECT_EQ(r.Type(), c.type) << Str(c.l) << " op " << Str(c.r);
    EXPECT_EQ(Str(r), c.text) << Str(c.l) << " op " << Str(c.r);
  }
}

// Infinity and NaN operands raise a type error naming both kinds, left one first. An undefined
// operand raises a name error with an empty message, even when the other side is a string that
// could be concatenated.
TEST(ValueTest, OperatorErrors) {
  const struct {
    TJValue l, r;
    const char* name;
    const char* message;
  } cases[] = {
      {Inf(), I(1), "ETypeError", "vtInfinity - vtInteger"},
      {TJValue::NaN(), I(1), "ETypeError", "vtNaN - vtInteger"},
      {TJValue(), I(1), "ENameError", ""},
      {S("a"), TJValue(), "ENameError", ""},
  };
  for (const auto& c : cases) {
    try {
      BinaryOperation(TJBinaryOp::Add, c.l, c.r);
      // Reached only when the operation did not throw, so a missing error fails the test.
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const EJThrow& e) {
      EXPECT_EQ(e.ErrorName(), c.name);
      EXPECT_EQ(e.Message(), c.message);
    }
  }
  // Folds the outcome into one string, "name:message" or "none". The last return builds a
  // std::string explicitly because all returns of a lambda with a deduced type must agree.
  auto unaryError = [](TJUnaryOp op, const TJValue& v) {
    try {
      UnaryOperation(op, v);
    } catch (const EJThrow& e) {
      return e.ErrorName() + ":" + e.Message();
    }
    return std::string("none");
  };
  EXPECT_EQ(unaryError(TJUnaryOp::Minus, TJValue()), "ENameError:");
  EXPECT_EQ(unaryError(TJUnaryOp::Plus, TJValue::NaN()), "ETypeError:vtNaN");
  EXPECT_EQ(unaryError(TJUnaryOp::BitNot, Inf()), "ETypeError:vtInfinity");
  // Negating infinity is allowed, unlike adding to it or inverting its bits.
  EXPECT_EQ(unaryError(TJUnaryOp::Minus, Inf()), "none");
}

// Unary plus reads a string by the integer rules, so "3.7" becomes 0, while a double keeps its
// type.
TEST(ValueTest, UnaryOperations) {
  EXPECT_EQ(Str(UnaryOperation(TJUnaryOp::Plus, S("3.7"))), "0");
  EXPECT_EQ(UnaryOperation(TJUnaryOp::Plus, D(2.5)).Type(), vtDouble);
  EXPECT_EQ(Str(UnaryOperation(TJUnaryOp::Minus, Inf())), "-infinity");
  EXPECT_EQ(Str(UnaryOperation(TJUnaryOp::Minus, S("5"))), "-5");
  EXPECT_EQ(Str(UnaryOperation(TJUnaryOp::BitNot, I(0))), "-1");
}

// Ordering compares two numeric strings as numbers, so "10" is not less than "9"; other strings go
// byte by byte, unsigned. Equality of two strings looks at the text alone, so "1" differs from
// "1.0", although the integer 1 equals "1.0". NaN fails every comparison here except NotEqual.
// Null equals undefined and the text "null" but not 0. Strict equality also wants the same type,
// and two separately built regular expressions are never strictly equal here.
TEST(ValueTest, Comparisons) {
  const struct {
    TJCompareOp op;
    TJValue l, r;
    bool result;
  } cases[] = {
      {TJCompareOp::Less, S("10"), S("9"), false},
      {TJCompareOp::Greater, S("10"), I(9), true},
      {TJCompareOp::Less, S("abc"), S("abd"), true},
      {TJCompareOp::Less, S("a"), S("B"), false},
      {TJCompareOp::Less, S("ab"), S("abc"), true},
      {TJCompareOp::Less, S("\x82\xa0"), S("a"), false},  // unsigned bytes
      {TJCompareOp::Less, I(1), D(1.5), true},
      {TJCompareOp::Less, TJValue::NaN(), I(1), false},
      {TJCompareOp::GreaterEqual, TJValue::NaN(), TJValue::NaN(), false},
      {TJCompareOp::Less, Inf(true), I(5), true},
      {TJCompareOp::LessEqual, Inf(), Inf(), true},
      {TJCompareOp::Greater, Inf(), Inf(true), true},
      {TJCompareOp::Equal, I(1), S("1.0"), true},
      {TJCompareOp::Equal, S("1"), S("1.0"), false},
      {TJCompareOp::Equal, TJValue::Null(), TJValue(), true},
      {TJCompareOp::Equal, TJValue::Null(), I(0), false},
      {TJCompareOp::Equal, TJValue::NaN(), TJValue::NaN(), false},
      {TJCompareOp::NotEqual, TJValue::NaN(), TJValue::NaN(), true},
      {TJCompareOp::Equal, B(true), I(1), true},
      {TJCompareOp::Equal, TJValue::Null(), S("null"), true},
      {TJCompareOp::StrictEqual, I(1), I(1), true},
      {TJCompareOp::StrictEqual, I(1), D(1.0), false},
      {TJCompareOp::StrictNotEqual, I(1), D(1.0), true},
      {TJCompareOp::StrictEqual, S("a"), S("a"), true},
      {TJCompareOp::StrictEqual, TJValue::RegExp("a", ""), TJValue::RegExp("a", ""), false},
      {TJCompareOp::Not, D(0.5), TJValue(), true},
      {TJCompareOp::OrAll, I(0), S("x"), true},
      {TJCompareOp::AndAll, I(1), S(""), false},
  };
  // BoolValue reads the result directly, so AndAll and OrAll are expected to yield a boolean and
  // not one of their operands.
  for (const auto& c : cases) {
    EXPECT_EQ(CompareOperation(c.op, c.l, c.r).BoolValue(), c.result)
        << Str(c.l) << " op" << static_cast<int>(c.op) << " " << Str(c.r);
  }
  // `+` always yields a double, so the sum is not strictly equal to an integer.
  TJValue sum = BinaryOperation(TJBinaryOp::Add, I(1), I(1));
  EXPECT_FALSE(CompareBool(TJCompareOp::StrictEqual, sum, I(2)));
  EXPECT_TRUE(CompareBool(TJCompareOp::Equal, sum, I(2)));
}

}  // namespace
}  // namespace scrivel
