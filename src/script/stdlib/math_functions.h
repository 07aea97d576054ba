#pragma once
// Math's numeric rules that are more than one library call: the program-wide random
// generator and the power rule.

#include <cstdint>

namespace scrivel::math {

// 32-bit linear congruential generator shared by the whole program:
// seed <- seed * 0x08088405 + 1 (mod 2^32).
class RandomGenerator {
 public:
  // Seeds with the milliseconds since midnight of the current UTC time of day.
  static void reseedFromClock();
  static void setSeed(std::uint32_t seed);
  // Uniform in 0 ... n-1 (the high half of seed * n); 0 when n is not positive.
  static std::int32_t below(std::int32_t n);
  // Uniform in [0, 1).
  static double unit();

 private:
  static std::uint32_t advance();
  static std::uint32_t seed_;
};

// x^y: y = 0 gives 1, x = 0 with y > 0 gives 0, an integral y within 32 bits is an exact
// integer power, anything else e^(y ln x). May be NaN or infinite; callers map those.
double power(double x, double y);

}  // namespace scrivel::math
