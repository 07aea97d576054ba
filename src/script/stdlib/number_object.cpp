/*
 * Implements the script wrappers for a number and a boolean. A Number keeps its content in one
 * script value, and its number, int and asChar properties are views of that value: reading
 * converts it, and writing replaces it together with its kind. The text methods convert the value
 * and leave the formatting to numbertext.
 */
#include "script/stdlib/number_object.h"

#include "script/stdlib/number_text.h"

#include <bit>
#include <limits>

namespace scrivel {
namespace {

// A missing argument counts as 0.
std::int32_t intArg(TJValueList* args, std::size_t i) { return ArgCount(args) > i ? args->Get(i).ToInteger() : 0; }

}  // namespace

TJNumberObject::TJNumberObject(TJBaseEngine* engine, TJValueList* args) : TJObject(engine) {
  SetClassName("Number");
  SetTag(TJObjectTag::Number);
  const TJValue& first = ArgOrUndefined(args, 0);
  if (first.IsNumeric()) value_ = first;
  else value_.SetInteger(0);
}

const TJPropertyTable* TJNumberObject::Properties() const {
  using T = TJNumberObject;
  static const TJPropertyTable table{
      prop::Floating<T>("number", &T::Number, &T::SetNumber),
      prop::Integer<T>("int", &T::Int, &T::SetInt),
      prop::String<T>("asChar", &T::AsChar, &T::SetAsChar),
  };
  return &table;
}

const TJMethodTable* TJNumberObject::Methods() const {
  using T = TJNumberObject;
  static const TJMethodTable table{{
                                       {"toExponential", &T::DoToExponential},
                                       {"toFixed", &T::DoToFixed},
                                       {"toPrecision", &T::DoToFixed},
                                       {"toChar", &T::DoToChar},
                                   },
                                   TJObject::Methods()};
  return &table;
}

void TJNumberObject::RegisterConstants() {
  // These become members of the object itself, apart from the property table above.
  DefineMember("NaN", TJValue::NaN());
  // 1.7E308 as the platform gave it, deliberately not the largest double.
  DefineMember("MAX_VALUE", TJValue::Double(std::bit_cast<double>(std::uint64_t{0x7FEE42D130773B76})));
  // The smallest positive subnormal double, not the smallest normal one.
  DefineMember("MIN_VALUE", TJValue::Double(std::numeric_limits<double>::denorm_min()));
  DefineMember("POSITIVE_INFINITY", TJValue::Infinity(false));
  DefineMember("NEGATIVE_INFINITY", TJValue::Infinity(true));
}

TJString TJNumberObject::ToString(const TJValue* radix) {
  if (radix) {
    // A radix without a digit form gives nothing here, and the ordinary text below is used.
    if (auto digits = numbertext::radixText(value_.ToInteger(), radix->ToInteger())) return *digits;
  }
  return value_.ToString();
}

// Only the low byte of the character code is kept, so the result is always one byte long, even for
// code 0.
std::string TJNumberObject::AsChar() const { return std::string(1, static_cast<char>(value_.ToChar())); }

void TJNumberObject::SetAsChar(const std::string& text) {
  // Takes the first byte only. The cast to unsigned keeps bytes from 0x80 up positive: 0xB1 gives
  // 177, not -79. Empty text gives 0.
  value_.SetInteger(text.empty() ? 0 : static_cast<unsigned char>(text[0]));
}

void TJNumberObject::DoToExponential(TJValueList* args, TJValue& result) {
  result.SetString(numbertext::exponential(value_.ToNumber(), intArg(args, 0)));
}

void TJNumberObject::DoToFixed(TJValueList* args, TJValue& result) {
  result.SetString(numbertext::fixedPoint(value_.ToNumber(), intArg(args, 0)));
}

void TJNumberObject::DoToChar(TJValueList* args, TJValue& result) { result.SetString(AsChar()); }

TJBooleanObject::TJBooleanObject(TJBaseEngine* engine, TJValueList* args) : TJObject(engine) {
  SetClassName("Boolean");
  SetTag(TJObjectTag::Boolean);
  // A missing argument is converted the way undefined is.
  value_ = ArgOrUndefined(args, 0).ToBoolean();
}

const TJPropertyTable* TJBooleanObject::Properties() const {
  using T = TJBooleanObject;
  static const TJPropertyTable table{prop::Boolean<T>("bool", &T::Value, &T::SetValue)};
  return &table;
}

}  // namespace scrivel
