#include "script/ext/checksums.h"

#include <array>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace scrivel {
namespace {

// Tables for eight bytes at a time of a reflected CRC (table k: a byte followed by k zero
// bytes).
template <class T>
using CrcTables = std::array<std::array<T, 256>, 8>;

template <class T>
constexpr CrcTables<T> makeTables(T reflectedPolynomial) {
  CrcTables<T> t{};
  for (unsigned n = 0; n < 256; ++n) {
    T c = static_cast<T>(n);
    for (int k = 0; k < 8; ++k) c = (c & 1) ? static_cast<T>((c >> 1) ^ reflectedPolynomial) : static_cast<T>(c >> 1);
    t[0][n] = c;
  }
  for (unsigned n = 0; n < 256; ++n) {
    for (std::size_t k = 1; k < 8; ++k) t[k][n] = static_cast<T>((t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xFF]);
  }
  return t;
}

constexpr CrcTables<std::uint16_t> kCrc16Tables = makeTables<std::uint16_t>(0x8408);
constexpr CrcTables<std::uint32_t> kCrc32Tables = makeTables<std::uint32_t>(0xEDB88320);

// The register after `n` more bytes: the register enters as the first bytes of each eight.
template <class T>
T updateRegister(const CrcTables<T>& t, T crc, const unsigned char* p, std::size_t n) {
  while (n >= 8) {
    std::uint64_t word = 0;
    for (int i = 7; i >= 0; --i) word = word << 8 | p[i];
    word ^= crc;
    crc = static_cast<T>(t[7][word & 0xFF] ^ t[6][word >> 8 & 0xFF] ^ t[5][word >> 16 & 0xFF] ^
                         t[4][word >> 24 & 0xFF] ^ t[3][word >> 32 & 0xFF] ^ t[2][word >> 40 & 0xFF] ^
                         t[1][word >> 48 & 0xFF] ^ t[0][word >> 56]);
    p += 8;
    n -= 8;
  }
  while (n--) crc = static_cast<T>((crc >> 8) ^ t[0][(crc ^ *p++) & 0xFF]);
  return crc;
}

std::uint16_t updateCrc16(std::uint16_t crc, const unsigned char* p, std::size_t n) {
  return updateRegister(kCrc16Tables, crc, p, n);
}

// zlib's value for a register (the same as its crc32()): zlib keeps the register inverted.
std::uint32_t updateCrc32(std::uint32_t value, const unsigned char* p, std::size_t n) {
  return ~updateRegister(kCrc32Tables, ~value, p, n);
}

#if defined(__x86_64__)
// Folding with carry-less multiplication. Sixteen bytes loaded little-endian are a
// polynomial with bit i standing for x^(127-i) (the CRCs here are reflected); moving the
// accumulator on by one block multiplies it by x^128, which modulo the CRC polynomial P
// is its low half times x^192 mod P plus its high half times x^128 mod P. The product of
// two such reflected numbers comes out one degree low, hence the constants x^191 and
// x^127. What remains is a 16-byte message with the same CRC as everything folded.
struct TFoldConstants {
  std::uint64_t high;  // x^191 mod P, x^d at bit 63 - d
  std::uint64_t low;   // x^127 mod P
};

// `normal` is P without its top term, `width` its degree.
constexpr std::uint64_t reflectedPower(std::uint32_t normal, int width, int n) {
  std::uint64_t r = 1;
  for (int i = 0; i < n; ++i) {
    r <<= 1;
    if (r >> width) r ^= (std::uint64_t{1} << width) | normal;
  }
  std::uint64_t out = 0;
  for (int d = 0; d < width; ++d) {
    if (r >> d & 1) out |= std::uint64_t{1} << (63 - d);
  }
  return out;
}

constexpr TFoldConstants foldConstants(std::uint32_t normal, int width) {
  return {reflectedPower(normal, width, 191), reflectedPower(normal, width, 127)};
}

constexpr TFoldConstants kCrc16Fold = foldConstants(0x1021, 16);
constexpr TFoldConstants kCrc32Fold = foldConstants(0x04C11DB7, 32);

__attribute__((target("pclmul,sse2"))) __m128i fold(__m128i acc, __m128i k, __m128i next) {
  return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(acc, k, 0x10), _mm_clmulepi64_si128(acc, k, 0x01)), next);
}

// Both registers over whole blocks (at least two); returns the bytes consumed.
__attribute__((target("pclmul,sse2"))) std::size_t foldBlocks(std::uint16_t& crc16, std::uint32_t& crc32Value,
                                                               const unsigned char* p, std::size_t n) {
  const std::size_t blocks = n / 16;
  const __m128i k16 = _mm_set_epi64x(static_cast<long long>(kCrc16Fold.high), static_cast<long long>(kCrc16Fold.low));
  const __m128i k32 = _mm_set_epi64x(static_cast<long long>(kCrc32Fold.high), static_cast<long long>(kCrc32Fold.low));
  const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  // The registers enter as the first bits of the message.
  __m128i acc16 = _mm_xor_si128(first, _mm_cvtsi32_si128(crc16));
  __m128i acc32 = _mm_xor_si128(first, _mm_cvtsi32_si128(static_cast<int>(~crc32Value)));
  for (std::size_t b = 1; b < blocks; ++b) {
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * b));
    acc16 = fold(acc16, k16, next);
    acc32 = fold(acc32, k32, next);
  }
  unsigned char rest[16];
  _mm_storeu_si128(reinterpret_cast<__m128i*>(rest), acc16);
  crc16 = updateCrc16(0, rest, 16);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(rest), acc32);
  // zlib's value 0xFFFFFFFF is a register of 0.
  crc32Value = updateCrc32(0xFFFFFFFF, rest, 16);
  return blocks * 16;
}

bool canFold() {
  static const bool supported = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse2");
  return supported;
}
#endif

}  // namespace

void TChecksums::Update(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t n = bytes.size();
#if defined(__x86_64__)
  if (n >= 64 && canFold()) {
    const std::size_t done = foldBlocks(crc16_, crc32_, p, n);
    p += done;
    n -= done;
  }
#endif
  crc16_ = updateCrc16(crc16_, p, n);
  crc32_ = updateCrc32(crc32_, p, n);
}

}  // namespace scrivel
