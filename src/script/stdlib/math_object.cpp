/*
 * Exposes the mathematical functions and constants to scripts through a property table and a
 * method table. Most functions are instances of two templates: DoUnary returns the double as
 * computed, while DoInteger reduces it to a 32-bit integer. A call with too few arguments leaves
 * the result as the caller passed it, except for max, min and random, which have an answer without
 * arguments. Random numbers come from the generator in math_functions, whose seed all Math objects
 * share.
 */
#include "script/stdlib/math_object.h"

#include "script/stdlib/math_functions.h"

#include <cmath>

namespace scrivel {
namespace {

// nearbyint follows the current rounding mode. In the default mode ties go to the even neighbour,
// so 2.5 gives 2 and 3.5 gives 4.
double roundHalfEven(double x) { return std::nearbyint(x); }
// These wrappers have the one signature double(double) and serve as template arguments below,
// where the standard names are overloaded.
double sine(double x) { return std::sin(x); }
double cosine(double x) { return std::cos(x); }
double tangent(double x) { return std::tan(x); }
double arcSine(double x) { return std::asin(x); }
double arcCosine(double x) { return std::acos(x); }
double arcTangent(double x) { return std::atan(x); }
double exponential(double x) { return std::exp(x); }
double logarithm(double x) { return std::log(x); }
double squareRoot(double x) { return std::sqrt(x); }
double ceiling(double x) { return std::ceil(x); }
double floorOf(double x) { return std::floor(x); }

// The low 32 bits of an integral double.
std::int32_t low32(double integral) {
  // fmod keeps the sign and brings a finite value within the range of int64. The step through
  // int64 is needed because converting a negative double straight to an unsigned type is
  // undefined. 4294967297 gives 1, 2147483648 gives -2147483648 and -1 stays -1.
  const double wrapped = std::fmod(integral, 4294967296.0);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(wrapped)));
}

enum class Extreme { Max, Min };

// Shared by max and min. The first argument that is not numeric ends the scan with NaN, whatever
// came before it.
void extreme(TJValueList* args, TJValue& result, Extreme which) {
  if (ArgCount(args) == 0) return result.SetInfinity(which == Extreme::Max);
  double best = 0;
  for (std::size_t i = 0; i < args->Count(); ++i) {
    const TJValue& v = args->Get(i);
    if (!v.IsNumeric()) return result.SetNaN();
    const double d = v.ToNumber();
    // The first argument always replaces the initial 0, so max(-3, -5) is -3 and not 0.
    if (i == 0 || (which == Extreme::Max ? d > best : d < best)) best = d;
  }
  result.SetDouble(best);
}

}  // namespace

// Each new Math object restarts the shared sequence, so a seed set earlier with setSeed is lost.
TJMathObject::TJMathObject(TJBaseEngine* engine, TJValueList* args) : TJObject(engine) {
  SetClassName("Math");
  math::RandomGenerator::reseedFromClock();
}

double TJMathObject::E() const { return std::exp(1.0); }
double TJMathObject::Ln2() const { return std::log(2.0); }
double TJMathObject::Ln10() const { return std::log(10.0); }
// log2(e) equals 1 / ln 2, about 1.4427; the next constant uses the same identity for base 10.
double TJMathObject::Log2E() const { return 1 / std::log(2.0); }
double TJMathObject::Log10E() const { return 1 / std::log(10.0); }
double TJMathObject::Sqrt1_2() const { return 0.7071067811865476; }
double TJMathObject::Sqrt2() const { return std::sqrt(2.0); }
double TJMathObject::Pi() const { return 3.141592653589793; }

const TJPropertyTable* TJMathObject::Properties() const {
  using T = TJMathObject;
  // One table serves all instances. The entries name only a getter, which makes the constants
  // read-only.
  static const TJPropertyTable table{
      prop::Floating<T>("E", &T::E),         prop::Floating<T>("LN2", &T::Ln2),
      prop::Floating<T>("LN10", &T::Ln10),   prop::Floating<T>("LOG2E", &T::Log2E),
      prop::Floating<T>("LOG10E", &T::Log10E), prop::Floating<T>("SQRT1_2", &T::Sqrt1_2),
      prop::Floating<T>("SQRT2", &T::Sqrt2), prop::Floating<T>("PI", &T::Pi),
  };
  return &table;
}

const TJMethodTable* TJMathObject::Methods() const {
  using T = TJMathObject;
  // ceil, floor and round go through DoInteger, so their results wrap beyond 32 bits:
  // floor(4294967296.5) is 0. The base class's table is passed along as the second part.
  static const TJMethodTable table{{
                                       {"abs", &T::DoAbs},
                                       {"exp", &T::DoUnary<exponential>},
                                       {"log", &T::DoUnary<logarithm>},
                                       {"sqrt", &T::DoUnary<squareRoot>},
                                       {"ceil", &T::DoInteger<ceiling>},
                                       {"floor", &T::DoInteger<floorOf>},
                                       {"round", &T::DoInteger<roundHalfEven>},
                                       {"sin", &T::DoUnary<sine>},
                                       {"cos", &T::DoUnary<cosine>},
                                       {"tan", &T::DoUnary<tangent>},
                                       {"asin", &T::DoUnary<arcSine>},
                                       {"acos", &T::DoUnary<arcCosine>},
                                       {"atan", &T::DoUnary<arcTangent>},
                                       {"atan2", &T::DoAtan2},
                                       {"max", &T::DoMax},
                                       {"min", &T::DoMin},
                                       {"pow", &T::DoPow},
                                       {"random", &T::DoRandom},
                                   },
                                   TJObject::Methods()};
  return &table;
}

template <double (*F)(double)>
void TJMathObject::DoUnary(TJValueList* args, TJValue& result) {
  if (ArgCount(args) > 0) result.SetDouble(F(args->Get(0).ToNumber()));
}

template <double (*F)(double)>
void TJMathObject::DoInteger(TJValueList* args, TJValue& result) {
  if (ArgCount(args) > 0) result.SetInteger(low32(F(args->Get(0).ToNumber())));
}

void TJMathObject::DoAbs(TJValueList* args, TJValue& result) {
  if (ArgCount(args) == 0) return;
  const TJValue& x = args->Get(0);
  // A double keeps its fraction and its kind; any other value is converted to an integer first.
  if (x.IsDouble()) return result.SetDouble(std::fabs(x.DoubleValue()));
  const std::int32_t i = x.ToInteger();
  // Negating as unsigned avoids signed overflow. The one value without a positive counterpart,
  // -2147483648, comes back unchanged.
  result.SetInteger(static_cast<std::int32_t>(i < 0 ? 0u - static_cast<std::uint32_t>(i) : static_cast<std::uint32_t>(i)));
}

void TJMathObject::DoAtan2(TJValueList* args, TJValue& result) {
  // The first argument is the y coordinate and the second is x, as in std::atan2.
  if (ArgCount(args) > 1) result.SetDouble(std::atan2(args->Get(0).ToNumber(), args->Get(1).ToNumber()));
}

void TJMathObject::DoMax(TJValueList* args, TJValue& result) { extreme(args, result, Extreme::Max); }
void TJMathObject::DoMin(TJValueList* args, TJValue& result) { extreme(args, result, Extreme::Min); }

void TJMathObject::DoPow(TJValueList* args, TJValue& result) {
  if (ArgCount(args) > 1) result.SetDouble(math::power(args->Get(0).ToNumber(), args->Get(1).ToNumber()));
}

void TJMathObject::DoRandom(TJValueList* args, TJValue& result) {
  // With an argument n the result is an integer below n; without one it is a double from 0 up to
  // but not including 1.
  if (ArgCount(args) > 0) result.SetInteger(math::RandomGenerator::below(args->Get(0).ToInteger()));
  else result.SetDouble(math::RandomGenerator::unit());
}

}  // namespace scrivel
