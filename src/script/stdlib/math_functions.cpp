/*
 * Holds one random sequence for the whole program and a power function with fixed answers for zero
 * operands. Both kinds of random number step the same seed, so each draw affects those that
 * follow.
 */
#include "script/stdlib/math_functions.h"

#include <chrono>
#include <cmath>

namespace scrivel::math {

namespace {

std::uint32_t clockSeed() {
  using namespace std::chrono;
  const auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  return static_cast<std::uint32_t>(ms % 86400000);
}

}  // namespace

std::uint32_t RandomGenerator::seed_ = clockSeed();

void RandomGenerator::reseedFromClock() { seed_ = clockSeed(); }

void RandomGenerator::setSeed(std::uint32_t seed) { seed_ = seed; }

std::uint32_t RandomGenerator::advance() {
  // Unsigned arithmetic wraps, which supplies the modulus 2^32.
  seed_ = seed_ * 0x08088405u + 1u;
  return seed_;
}

std::int32_t RandomGenerator::below(std::int32_t n) {
  // The seed advances even when n is not positive, so such a call still uses up a number.
  const std::uint64_t product = static_cast<std::uint64_t>(advance()) * static_cast<std::uint32_t>(n);
  return n <= 0 ? 0 : static_cast<std::int32_t>(product >> 32);
}

double RandomGenerator::unit() { return advance() * (1.0 / 4294967296.0); }

double power(double x, double y) {
  if (y == 0) return 1;
  if (x == 0 && y > 0) return 0;
  if (y == std::trunc(y) && std::fabs(y) <= 2147483647.0) {
    auto n = static_cast<std::int64_t>(std::fabs(y));
    double result = 1;
    double base = x;
    // Squares repeatedly: for y = 5 (binary 101) the result takes x and then x^4.
    while (n > 0) {
      if (n & 1) result *= base;
      base *= base;
      n >>= 1;
    }
    return y < 0 ? 1 / result : result;
  }
  return std::exp(y * std::log(x));
}

}  // namespace scrivel::math
