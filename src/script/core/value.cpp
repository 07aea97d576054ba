/*
 * Converts, compares and combines script values. An operator first refuses the kinds it cannot
 * work on by throwing, then brings its operands to text, a double or a 32-bit integer through
 * ToString, ToNumber or ToInteger. Strings reach numbers through two literal parsers, one for
 * floating and one for integer forms, and text that fits neither counts as 0. CompareBool sends
 * each comparison down a relational, loose or strict path, and operands of one kind end in
 * SameKindEqual. The name tables and many switches depend on the kinds in TJValueType, so a new
 * kind must be carried through them.
 */
#include "script/core/value.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "script/core/error_names.h"
#include "script/core/exceptions.h"
#include "script/core/float_text.h"
#include "script/core/function.h"
#include "script/core/object.h"

namespace scrivel {

namespace {

// Number texts are read the C way whatever locale the host process runs under (a Qt
// application takes the user's, where the decimal point may be a comma).
locale_t CNumbers() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
  return c;
}

// Indexed directly by TJValueType, so the entries must keep the order of that enum.
constexpr std::string_view kTypeNames[] = {
    "vtUndefined", "vtNull", "vtInteger", "vtDouble",   "vtString", "vtObject", "vtBool",
    "vtFunction",  "vtInfinity", "vtNaN", "vtDispatch", "vtRegExp", "vtEvent",
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

[[noreturn]] void RaiseTypeError(std::string message) { throw EJThrow(errors::kTypeError, std::move(message)); }

[[noreturn]] void RaiseUndefinedOperand() { throw EJThrow(errors::kNameError, ""); }

// `negative` is the sign to use when the result overflowed; the caller works it out from the
// operands. A finite `d` ignores it.
TJValue InfinityOrDouble(double d, bool negative) {
  if (std::isinf(d)) return TJValue::Infinity(negative);
  if (std::isnan(d)) return TJValue::NaN();
  TJValue v;
  v.SetDouble(d);
  return v;
}

// Infinities take part in numeric comparisons as the IEEE infinities.
double NumericForCompare(const TJValue& v) {
  if (v.IsInfinity()) {
    return v.Negative() ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
  }
  return v.ToNumber();
}

// `op` must be one of the four orderings: the default branch answers for GreaterEqual and would
// also take any other operator.
template <class T>
bool Ordered(TJCompareOp op, const T& a, const T& b) {
  switch (op) {
    case TJCompareOp::Less: return a < b;
    case TJCompareOp::Greater: return a > b;
    case TJCompareOp::LessEqual: return a <= b;
    default: return a >= b;
  }
}

// Tries numbers first and falls back to text. "10" < "9" is false because both strings parse as
// numbers, while "10" < "9a" is true because the bytes '1' and '9' decide.
bool RelationalCompare(TJCompareOp op, const TJValue& l, const TJValue& r) {
  if (l.IsInteger() && r.IsInteger()) return Ordered(op, l.IntValue(), r.IntValue());
  if (l.IsDouble() && r.IsDouble()) return Ordered(op, l.DoubleValue(), r.DoubleValue());
  if ((l.IsNumeric() || l.IsInfinity()) && (r.IsNumeric() || r.IsInfinity())) {
    return Ordered(op, NumericForCompare(l), NumericForCompare(r));
  }
  // NaN is not numeric, so a pair holding it gets this far; without this test it would be ordered
  // by its text "NaN".
  if (l.IsNaN() || r.IsNaN()) return false;
  // Bytewise on unsigned bytes; string_view compares through char_traits<char>, which
  // compares as unsigned char.
  return Ordered(op, l.ToString().View(), r.ToString().View());
}

// The order of the tests matters: equal kinds, then strings by text, then numbers by value, then
// text for the rest. So 1 == "1.0" holds by number although the texts differ, and null == "null"
// holds by the final text comparison.
bool LooseEqual(const TJValue& l, const TJValue& r) {
  if (l.Type() == r.Type()) return SameKindEqual(l, r);
  if (l.IsStringLike() && r.IsStringLike()) return l.ToString() == r.ToString();
  if (l.IsNumeric() && r.IsNumeric()) return l.ToNumber() == r.ToNumber();
  if ((l.IsNull() && r.IsUndefined()) || (l.IsUndefined() && r.IsNull())) return true;
  if (l.IsNaN() || r.IsNaN()) return false;
  return l.ToString() == r.ToString();
}


}  // namespace

// The bound relies on vtEvent being the last kind; larger codes get a fixed name instead of
// reading past the table.
std::string_view ValueTypeName(TJValueType type) noexcept {
  return type <= vtEvent ? kTypeNames[type] : std::string_view("vtUnknown");
}


// Defined here because the conversion to the counted base needs the complete TJFunctionImpl, which
// the header only declares. A null `f` leaves the value undefined.
void TJValue::SetFunction(TJFunctionImpl* f) noexcept { SetShared(vtFunction, f); }

TJFunctionImpl* TJValue::FuncValue() const noexcept { return static_cast<TJFunctionImpl*>(shared_); }

// The old payload must be released before the string is constructed in the shared storage. SetHead
// writes all eight bytes of the head, which zeroes the flag letters and gives the padding that
// RegExpFlags relies on. `flags` must not view this value's own letters, as Clear wipes them.
void TJValue::SetRegExp(TJString source, std::string_view flags) noexcept {
  Clear();
  SetHead(vtRegExp);
  new (&str_) TJString(std::move(source));
  const std::size_t n = std::min(flags.size(), sizeof flags_);
  std::memcpy(flags_, flags.data(), n);
}

// Seven letters fill the array and leave no NUL, so the scan is bounded by the size too. The view
// points into this value and holds only while the value lives unchanged.
std::string_view TJValue::RegExpFlags() const noexcept {
  std::size_t n = 0;
  while (n < sizeof flags_ && flags_[n]) ++n;
  return std::string_view(flags_, n);
}

// Call only for vtObject. The pointer is then not null, since SetObject turns a null object into
// vtNull.
bool TJValue::ObjectIsStringLike() const noexcept {
  const TJObjectTag tag = obj_->Tag();
  return tag == TJObjectTag::String || tag == TJObjectTag::StringBuffer;
}

bool TJValue::IsNumeric() const {
  switch (type_) {
    case vtInteger:
    case vtDouble:
    case vtBool:
      return true;
    case vtString:
    case vtObject: {
      // A Number object counts without its text being parsed; other objects must be string-like
      // and spell a number.
      if (type_ == vtObject && obj_->Tag() == TJObjectTag::Number) return true;
      if (!IsStringLike()) return false;
      const TJString text = ToString();
      double d;
      std::int32_t i;
      // Both forms are needed: "1.5" passes only the first parse and "$1F" only the second. The
      // parsed values are dropped, so callers convert again with ToNumber.
      return ParseFloatLiteral(text.View(), d) || ParseIntegerLiteral(text.View(), i);
    }
    default:
      return false;
  }
}

TJString TJValue::ToString() const {
  switch (type_) {
    case vtUndefined: return TJString("undefined");
    case vtNull: return TJString("null");
    case vtBool: return TJString(bool_ ? "true" : "false");
    case vtInteger: {
      char buf[16];
      auto res = std::to_chars(buf, buf + sizeof buf, int_);
      return TJString(std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)));
    }
    case vtDouble: return TJString(FormatDouble(dbl_));
    case vtString: return str_;
    case vtObject: return obj_->ToString(nullptr);
    case vtFunction: return TJString("function " + FuncValue()->Name().Std());
    // For this kind the payload's bool is the sign, true for negative.
    case vtInfinity: return TJString(bool_ ? "-infinity" : "infinity");
    case vtNaN: return TJString("NaN");
    case vtDispatch:
      return TJString("dispatch" + std::to_string(reinterpret_cast<std::uintptr_t>(shared_)));
    case vtRegExp: return TJString("/" + str_.Std() + "/" + std::string(RegExpFlags()));
    case vtEvent: return TJString();
  }
  return TJString();
}

// Kinds with no number, including infinity and NaN, give 0, so callers must deal with those kinds
// beforehand. Null is let through by the operators and counts as 0: null + 1 is 1.
double TJValue::ToNumber() const {
  switch (type_) {
    case vtInteger: return int_;
    case vtDouble: return dbl_;
    case vtBool: return bool_ ? 1 : 0;
    case vtString: {
      double d;
      // The floating parse goes first and covers plain decimals; hexadecimal text such as "$FF"
      // fails it and comes out of the integer parse as 255.
      if (ParseFloatLiteral(str_.View(), d)) return d;
      std::int32_t i;
      if (ParseIntegerLiteral(str_.View(), i)) return i;
      return 0;
    }
    case vtObject: return obj_->ToNumber();
    default: return 0;
  }
}

std::int32_t TJValue::ToInteger() const {
  switch (type_) {
    case vtInteger: return int_;
    case vtBool: return bool_ ? 1 : 0;
    case vtDouble: return DoubleToInteger(dbl_);
    // Only integer literals count here: "1.5" gives 0, while ToNumber gives 1.5 for the same text.
    case vtString: {
      std::int32_t i;
      return ParseIntegerLiteral(str_.View(), i) ? i : 0;
    }
    case vtObject: return DoubleToInteger(obj_->ToNumber());
    default: return 0;
  }
}

// Reached through ToBoolean, which answers for vtBool inline.
bool TJValue::ToBooleanOther() const {
  switch (type_) {
    case vtUndefined:
    case vtNull:
    case vtEvent:
      return false;
    case vtInteger: return int_ != 0;
    // The fraction is cut off first, so 0.5 is false and -1.5 is true.
    case vtDouble: return std::trunc(dbl_) != 0;
    case vtString:
    case vtRegExp:
      // Only emptiness counts: the strings "0" and "false" are both true.
      return !str_.Empty();
    case vtObject: return obj_->ToBoolean();
    case vtBool: return bool_;
    case vtDispatch: return shared_ != nullptr;
    default: return true;  // function, infinity, NaN
  }
}

std::int32_t TJValue::ToChar() const {
  switch (type_) {
    case vtInteger: return int_ & 0xFF;
    case vtBool: return bool_ ? 1 : 0;
    // fmod keeps the sign and leaves a value between -255 and 255, which the mask wraps into a
    // byte: 300.7 gives 44 and -1.5 gives 255.
    case vtDouble: return static_cast<std::int32_t>(static_cast<std::int64_t>(std::fmod(std::trunc(dbl_), 256.0)) & 0xFF);
    case vtString: return str_.Empty() ? 0 : static_cast<unsigned char>(str_.Data()[0]);
    case vtObject: return obj_->ToChar();
    default: return 0;
  }
}

// Shared by the kinds of one name: InternName gives each name one text.
const TJString kTypeofTexts[vtEvent + 1] = {
    InternName("undefined"), InternName("null"),     InternName("number"),   InternName("number"),
    InternName("string"),    InternName("object"),   InternName("boolean"),  InternName("function"),
    InternName("number"),    InternName("number"),   InternName("dispatch"), InternName("regexp"),
    InternName("event"),
};

// Kinds that share a name share its text, so the first match will do.
TJString LiteralText(std::string_view text) {
  for (const TJString& name : kTypeofTexts) {
    if (name == text) return name;
  }
  return TJString(text);
}

std::int32_t DoubleToInteger(double d) noexcept {
  if (!std::isfinite(d)) return 0;
  const double rounded = std::nearbyint(d);  // the default rounding mode: ties to even
  // Reducing modulo 2^32 first keeps the cast to 64 bits defined for huge values. The unsigned
  // step then wraps: 3000000000 becomes -1294967296.
  const double low = std::fmod(rounded, 4294967296.0);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(low)));
}

// Checks the whole form by hand because strtod would also accept "inf", "nan", hexadecimal and
// trailing text. `out` is written only on success.
bool ParseFloatLiteral(std::string_view text, double& out) {
  std::size_t b = 0, e = text.size();
  while (b < e && IsBlank(text[b])) ++b;
  while (e > b && IsBlank(text[e - 1])) --e;
  std::size_t i = b;
  if (i < e && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < e && IsDigit(text[i])) ++i, ++digits;
  if (i < e && text[i] == '.') {
    ++i;
    while (i < e && IsDigit(text[i])) ++i, ++digits;
  }
  // Digits on both sides of the point are counted together, so "5." and ".5" pass and "." alone
  // does not.
  if (digits == 0) return false;
  if (i < e && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < e && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t expDigits = 0;
    while (i < e && IsDigit(text[i])) ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  if (i != e) return false;
  // strtod needs a terminating NUL, which a view does not promise.
  std::string literal(text.substr(b, e - b));
  const double d = strtod_l(literal.c_str(), nullptr, CNumbers());
  // A literal too large for a double, such as "1e999", is refused rather than returned as
  // infinity.
  if (!std::isfinite(d)) return false;
  out = d;
  return true;
}

// Skips leading blanks only; a trailing one is refused as a non-digit. `out` is written only on
// success.
bool ParseIntegerLiteral(std::string_view text, std::int32_t& out) {
  std::size_t i = 0;
  const std::size_t e = text.size();
  while (i < e && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < e && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  bool hex = false;
  if (i < e && text[i] == '$') {
    hex = true;
    ++i;
  } else if (i < e && (text[i] == 'x' || text[i] == 'X')) {
    hex = true;
    ++i;
  } else if (i + 1 < e && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  // Refuses empty text, a lone sign and a prefix with no digits after it, such as "0x".
  if (i == e) return false;
  std::uint64_t magnitude = 0;
  for (; i < e; ++i) {
    const int digit = hex ? HexDigit(text[i]) : (IsDigit(text[i]) ? text[i] - '0' : -1);
    if (digit < 0) return false;
    magnitude = magnitude * (hex ? 16 : 10) + static_cast<unsigned>(digit);
    // Testing after each digit keeps the 64-bit accumulator from overflowing, however long the
    // text is.
    if (magnitude > 0xFFFFFFFFull) return false;
  }
  std::int64_t value;
  if (hex) {
    // Hexadecimal digits spell the 32-bit pattern.
    value = static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
  } else {
    // The limit depends on the sign: "-2147483648" is accepted and "2147483648" is not.
    // Hexadecimal skips this test, so "$FFFFFFFF" gives -1.
    value = static_cast<std::int64_t>(magnitude);
    if (value > (negative ? 2147483648LL : 2147483647LL)) return false;
  }
  out = static_cast<std::int32_t>(negative ? -value : value);
  return true;
}

std::string FormatDouble(double d) {
  // An integral value below 1e15 has at most 15 digits: its text is the integer's, which
  // is far cheaper to make than by decimal expansion (every i = i + 1 gives a double).
  if (std::abs(d) < 1e15 && d == std::trunc(d)) {
    // Negative zero also comes this way and gives "0", since the integer cast drops its sign.
    char buf[24];
    const auto end = std::to_chars(buf, buf + sizeof buf, static_cast<std::int64_t>(d)).ptr;
    return std::string(buf, end);
  }
  return floattext::general(d, 15);
}

TJValue UnaryOperation(TJUnaryOp op, const TJValue& v) {
  if (v.IsUndefined()) RaiseUndefinedOperand();
  if (v.IsFunction() || v.IsNaN()) RaiseTypeError(std::string(ValueTypeName(v.Type())));
  switch (op) {
    case TJUnaryOp::Plus:
      if (v.IsDouble() || v.IsInfinity()) return v;
      // Kinds other than double and infinity go through the integer conversion, so +"12" is 12 and
      // +"1.5" is 0.
      return TJValue::Integer(v.ToInteger());
    case TJUnaryOp::Minus:
      if (v.IsDouble()) return TJValue::Double(-v.DoubleValue());
      if (v.IsInfinity()) return TJValue::Infinity(!v.Negative());
      // Subtracting as unsigned avoids signed overflow: -2147483648 negates to itself.
      return TJValue::Integer(static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(v.ToInteger())));
    case TJUnaryOp::BitNot:
      if (v.IsInfinity()) RaiseTypeError(std::string(ValueTypeName(vtInfinity)));
      return TJValue::Integer(~v.ToInteger());
  }
  return TJValue();
}

TJValue BinaryOperation(TJBinaryOp op, const TJValue& l, const TJValue& r) {
  if (l.IsUndefined() || r.IsUndefined()) RaiseUndefinedOperand();
  // Infinity and NaN can be results of the arithmetic below but not operands of it, so a further
  // operation on such a result throws. The message names both kinds, as in "vtInteger -
  // vtInfinity".
  auto refused = [](const TJValue& v) { return v.IsFunction() || v.IsInfinity() || v.IsNaN(); };
  if (refused(l) || refused(r)) {
    RaiseTypeError(std::string(ValueTypeName(l.Type())) + " - " + std::string(ValueTypeName(r.Type())));
  }
  switch (op) {
    case TJBinaryOp::Add: {
      // One string-like operand is enough to join texts: 1 + "2" is "12".
      if (l.IsStringLike() || r.IsStringLike()) {
        TJString s = l.ToString();
        s.Append(r.ToString().View());
        return TJValue::String(std::move(s));
      }
      const double a = l.ToNumber();
      // A finite sum overflows only when both operands have the same sign, so the left one's sign
      // is the result's.
      return InfinityOrDouble(a + r.ToNumber(), a < 0);
    }
    case TJBinaryOp::Sub: {
      const double a = l.ToNumber();
      return InfinityOrDouble(a - r.ToNumber(), a < 0);
    }
    case TJBinaryOp::Mul: {
      const double a = l.ToNumber(), b = r.ToNumber();
      return InfinityOrDouble(a * b, (a < 0) != (b < 0));
    }
    case TJBinaryOp::Div: {
      const double a = l.ToNumber(), b = r.ToNumber();
      // The zero divisor is replaced by an infinite quotient, avoiding the division. Below, 0 / 0
      // becomes NaN, and -5 / 0 takes its sign from the dividend, as zero is not below zero.
      const double q = b == 0 ? std::numeric_limits<double>::infinity() : a / b;
      if (std::isfinite(q)) return TJValue::Double(q);
      if (a == 0 && b == 0) return TJValue::NaN();
      return TJValue::Infinity((a < 0) != (b < 0));
    }
    case TJBinaryOp::Mod: {
      // Both operands are rounded to integers first: 7.5 % 2 works on 8 and gives 0. The remainder
      // takes the dividend's sign, so -7 % 3 is -1.
      const std::int32_t a = l.ToInteger(), b = r.ToInteger();
      if (b == 0) return TJValue::NaN();
      if (b == -1) return TJValue::Integer(0);  // also INT_MIN % -1, which would trap
      return TJValue::Integer(a % b);
    }
    case TJBinaryOp::Shl:
      // Shift counts use their low five bits, as a C++ shift by 32 or more is undefined: 1 << 33
      // is 2. Shifting as unsigned lets bits move into the sign.
      return TJValue::Integer(static_cast<std::int32_t>(static_cast<std::uint32_t>(l.ToInteger()) << (r.ToInteger() & 31)));
    case TJBinaryOp::Sar: return TJValue::Integer(l.ToInteger() >> (r.ToInteger() & 31));
    case TJBinaryOp::Shr:
      // The unsigned shift fills with zeros, so -1 >>> 28 is 15, but the result is stored as
      // signed: -1 >>> 0 stays -1.
      return TJValue::Integer(static_cast<std::int32_t>(static_cast<std::uint32_t>(l.ToInteger()) >> (r.ToInteger() & 31)));
    case TJBinaryOp::BitAnd: return TJValue::Integer(l.ToInteger() & r.ToInteger());
    case TJBinaryOp::BitXor: return TJValue::Integer(l.ToInteger() ^ r.ToInteger());
    case TJBinaryOp::BitOr: return TJValue::Integer(l.ToInteger() | r.ToInteger());
  }
  return TJValue();
}

// Both operands arrive already evaluated, so OrAll and AndAll cannot spare a script the evaluation
// of the right one. Not ignores `r`.
bool CompareBool(TJCompareOp op, const TJValue& l, const TJValue& r) {
  switch (op) {
    case TJCompareOp::Not: return !l.ToBoolean();
    case TJCompareOp::OrAll: return l.ToBoolean() || r.ToBoolean();
    case TJCompareOp::AndAll: return l.ToBoolean() && r.ToBoolean();
    case TJCompareOp::Less:
    case TJCompareOp::Greater:
    case TJCompareOp::LessEqual:
    case TJCompareOp::GreaterEqual:
      return RelationalCompare(op, l, r);
    case TJCompareOp::Equal: return LooseEqual(l, r);
    case TJCompareOp::NotEqual: return !LooseEqual(l, r);
    case TJCompareOp::StrictEqual: return l.Type() == r.Type() && SameKindEqual(l, r);
    case TJCompareOp::StrictNotEqual: return !(l.Type() == r.Type() && SameKindEqual(l, r));
  }
  return false;
}

TJValue CompareOperation(TJCompareOp op, const TJValue& l, const TJValue& r) {
  return TJValue::Bool(CompareBool(op, l, r));
}

// Both values must be of the same kind: the payload of `b` is read according to the kind of `a`.
bool SameKindEqual(const TJValue& a, const TJValue& b) {
  switch (a.Type()) {
    case vtInteger: return a.IntValue() == b.IntValue();
    case vtDouble: return a.DoubleValue() == b.DoubleValue();
    case vtBool: return a.BoolValue() == b.BoolValue();
    case vtUndefined:
    case vtNull:
      return true;
    case vtString: return a.StrValue() == b.StrValue();
    case vtObject:
      // String-like objects compare by text, so two separate ones with equal contents are equal
      // even under ===; other objects compare by identity.
      if (a.IsStringLike() && b.IsStringLike()) return a.ToString() == b.ToString();
      return a.ObjectValue() == b.ObjectValue();
    case vtFunction: return a.FuncValue() == b.FuncValue();
    case vtInfinity: return a.Negative() == b.Negative();
    case vtDispatch: return a.DispatchValue() == b.DispatchValue();
    default: return false;  // NaN, regular-expression literals and events are never equal
  }
}

}  // namespace scrivel
