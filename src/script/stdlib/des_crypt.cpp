/*
 * Hashes a key by encrypting a block of zero bits 25 times with a salted variant of DES. DesCrypt
 * unpacks the key characters into single bits, from which the DesCipher constructor derives
 * sixteen round keys. The salt then rearranges the cipher's own copy of the expansion table, which
 * has to happen before the first encryption because every round reads that table. Each encryption
 * works in place on the result of the one before, and the final bits are written out six at a time
 * as characters.
 */
#include "script/stdlib/des_crypt.h"

#include <array>
#include <cstdint>

namespace scrivel {
namespace {

// The DES tables list 1-based bit numbers, as DES is defined.
constexpr std::array<std::uint8_t, 64> kInitialPermutation = {
    58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
    62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
    57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,
    61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};
// Undoes kInitialPermutation.
constexpr std::array<std::uint8_t, 64> kFinalPermutation = {
    40, 8, 48, 16, 56, 24, 64, 32, 39, 7, 47, 15, 55, 23, 63, 31,
    38, 6, 46, 14, 54, 22, 62, 30, 37, 5, 45, 13, 53, 21, 61, 29,
    36, 4, 44, 12, 52, 20, 60, 28, 35, 3, 43, 11, 51, 19, 59, 27,
    34, 2, 42, 10, 50, 18, 58, 26, 33, 1, 41, 9,  49, 17, 57, 25};
constexpr std::array<std::uint8_t, 28> kKeyChoiceC = {
    57, 49, 41, 33, 25, 17, 9, 1, 58, 50, 42, 34, 26, 18,
    10, 2, 59, 51, 43, 35, 27, 19, 11, 3, 60, 52, 44, 36};
constexpr std::array<std::uint8_t, 28> kKeyChoiceD = {
    63, 55, 47, 39, 31, 23, 15, 7, 62, 54, 46, 38, 30, 22,
    14, 6, 61, 53, 45, 37, 29, 21, 13, 5, 28, 20, 12, 4};
// The shifts add up to 28, the length of a key half, so after the last round both halves are back
// where they started.
constexpr std::array<std::uint8_t, 16> kShifts = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};
constexpr std::array<std::uint8_t, 24> kRoundChoiceC = {
    14, 17, 11, 24, 1, 5, 3, 28, 15, 6, 21, 10, 23, 19, 12, 4, 26, 8, 16, 7, 27, 20, 13, 2};
constexpr std::array<std::uint8_t, 24> kRoundChoiceD = {
    41, 52, 31, 37, 47, 55, 30, 40, 51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};
constexpr std::array<std::uint8_t, 48> kExpansion = {
    32, 1,  2,  3,  4,  5,  4,  5,  6,  7,  8,  9,  8,  9,  10, 11,
    12, 13, 12, 13, 14, 15, 16, 17, 16, 17, 18, 19, 20, 21, 20, 21,
    22, 23, 24, 25, 24, 25, 26, 27, 28, 29, 28, 29, 30, 31, 32, 1};
constexpr std::array<std::uint8_t, 32> kRoundPermutation = {
    16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
    2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};
constexpr std::uint8_t kSBoxes[8][64] = {
    {14, 4,  13, 1, 2,  15, 11, 8,  3,  10, 6,  12, 5,  9,  0, 7,  0, 15, 7,  4,  14, 2,
     13, 1,  10, 6, 12, 11, 9,  5,  3,  8,  4,  1,  14, 8,  13, 6, 2, 11, 15, 12, 9,  7,
     3,  10, 5,  0, 15, 12, 8,  2,  4,  9,  1,  7,  5,  11, 3,  14, 10, 0, 6,  13},
    {15, 1,  8,  14, 6,  11, 3,  4,  9,  7, 2,  13, 12, 0, 5,  10, 3, 13, 4,  7,  15, 2,
     8,  14, 12, 0,  1,  10, 6,  9,  11, 5, 0,  14, 7,  11, 10, 4, 13, 1, 5,  8,  12, 6,
     9,  3,  2,  15, 13, 8,  10, 1,  3,  15, 4, 2,  11, 6,  7,  12, 0, 5,  14, 9},
    {10, 0,  9,  14, 6,  3, 15, 5,  1,  13, 12, 7,  11, 4, 2,  8,  13, 7,  0,  9,  3, 4,
     6,  10, 2,  8,  5,  14, 12, 11, 15, 1,  13, 6, 4,  9, 8,  15, 3,  0,  11, 1,  2, 12,
     5,  10, 14, 7,  1,  10, 13, 0,  6,  9,  8, 7,  4,  15, 14, 3, 11, 5,  2,  12},
    {7,  13, 14, 3, 0,  6,  9,  10, 1,  2,  8,  5, 11, 12, 4, 15, 13, 8,  11, 5, 6, 15,
     0,  3,  4,  7, 2,  12, 1,  10, 14, 9,  10, 6, 9,  0,  12, 11, 7, 13, 15, 1, 3, 14,
     5,  2,  8,  4, 3,  15, 0,  6,  10, 1,  13, 8, 9,  4,  5,  11, 12, 7, 2,  14},
    {2,  12, 4,  1,  7,  10, 11, 6,  8,  5, 3,  15, 13, 0, 14, 9, 14, 11, 2,  12, 4,  7,
     13, 1,  5,  0,  15, 10, 3,  9,  8,  6, 4,  2,  1,  11, 10, 13, 7, 8,  15, 9,  12, 5,
     6,  3,  0,  14, 11, 8,  12, 7,  1,  14, 2, 13, 6,  15, 0,  9,  10, 4, 5,  3},
    {12, 1, 10, 15, 9,  2,  6,  8, 0,  13, 3,  4, 14, 7,  5,  11, 10, 15, 4,  2,  7,  12,
     9,  5, 6,  1,  13, 14, 0,  11, 3,  8,  9,  14, 15, 5, 2,  8,  12, 3,  7,  0,  4,  10,
     1,  13, 11, 6, 4,  3,  2,  12, 9,  5, 15, 10, 11, 14, 1, 7,  6,  0,  8,  13},
    {4,  11, 2,  14, 15, 0, 8,  13, 3,  12, 9,  7,  5,  10, 6,  1,  13, 0,  11, 7,  4, 9,
     1,  10, 14, 3,  5,  12, 2,  15, 8,  6,  1, 4,  11, 13, 12, 3,  7,  14, 10, 15, 6, 8,
     0,  5,  9,  2,  6,  11, 13, 8,  1,  4,  10, 7, 9,  5,  0,  15, 14, 2,  3,  12},
    {13, 2,  8,  4,  6, 15, 11, 1,  10, 9,  3,  14, 5,  0,  12, 7, 1,  15, 13, 8, 10, 3,
     7,  4,  12, 5,  6, 11, 0,  14, 9,  2,  7,  11, 4,  1,  9,  12, 14, 2, 0,  6, 10, 13,
     15, 3,  5,  8,  2, 1,  14, 7,  4,  10, 8,  13, 15, 12, 9,  0,  3, 5,  6,  11}};

// A character's position is its six-bit value; saltValue is the reverse mapping.
constexpr std::string_view kAlphabet = "./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

using Bit = std::uint8_t;

// One bit per element, in the bit order DES numbers them.
class DesCipher {
 public:
  explicit DesCipher(const std::array<Bit, 64>& key) {
    std::array<Bit, 28> c{}, d{};
    for (std::size_t i = 0; i < 28; ++i) {
      // The two choice tables skip every eighth key bit, the place that DesCrypt leaves at zero.
      c[i] = key[kKeyChoiceC[i] - 1];
      d[i] = key[kKeyChoiceD[i] - 1];
    }
    for (std::size_t round = 0; round < 16; ++round) {
      // The rotations accumulate: the halves are not reset between rounds, so each round key
      // depends on all the shifts up to its own.
      for (std::size_t s = 0; s < kShifts[round]; ++s) {
        rotateLeft(c);
        rotateLeft(d);
      }
      for (std::size_t j = 0; j < 24; ++j) {
        keys_[round][j] = c[kRoundChoiceC[j] - 1];
        // This table numbers its bits after those of the first half, 29 to 56, so 29 is subtracted
        // to index `d`: entry 41 reads d[12].
        keys_[round][j + 24] = d[kRoundChoiceD[j] - 29];
      }
    }
    // A copy per cipher, since perturb changes it and kExpansion is shared and constant.
    for (std::size_t i = 0; i < 48; ++i) expansion_[i] = kExpansion[i];
  }

  // The salt swaps expansion outputs k and k + 24 for every set bit k of its 12 bits.
  void perturb(unsigned saltBits) {
    // Each swap undoes itself, so a second call with the same bits would restore the plain table.
    // Call it once per cipher.
    for (std::size_t k = 0; k < 12; ++k)
      if ((saltBits >> k) & 1) std::swap(expansion_[k], expansion_[k + 24]);
  }

  void encrypt(std::array<Bit, 64>& block) const {
    std::array<Bit, 64> lr{};
    for (std::size_t i = 0; i < 64; ++i) lr[i] = block[kInitialPermutation[i] - 1];
    Bit* left = lr.data();
    Bit* right = lr.data() + 32;
    for (std::size_t round = 0; round < 16; ++round) {
      // Computed before the loop below, which overwrites `right` bit by bit.
      std::array<Bit, 32> f = feistel(right, keys_[round]);
      for (std::size_t j = 0; j < 32; ++j) {
        // The new right half is the old left half XORed with the permuted round output; the old
        // right half moves over to the left unchanged.
        const Bit next = static_cast<Bit>(left[j] ^ f[kRoundPermutation[j] - 1]);
        left[j] = right[j];
        right[j] = next;
      }
    }
    // The last round has swapped the halves like every other, but DES wants them unswapped before
    // the final permutation, so this takes that swap back.
    for (std::size_t j = 0; j < 32; ++j) std::swap(left[j], right[j]);
    for (std::size_t i = 0; i < 64; ++i) block[i] = lr[kFinalPermutation[i] - 1];
  }

 private:
  static void rotateLeft(std::array<Bit, 28>& half) {
    const Bit first = half[0];
    for (std::size_t i = 0; i + 1 < half.size(); ++i) half[i] = half[i + 1];
    half[27] = first;
  }

  // Maps the 32 bits of the right half to 32 new ones: eight groups of six expanded bits, each
  // XORed with its part of the round key, go through one S-box each and come out as four bits. The
  // permutation of the result is left to encrypt.
  std::array<Bit, 32> feistel(const Bit* right, const std::array<Bit, 48>& key) const {
    std::array<Bit, 32> out{};
    for (std::size_t box = 0; box < 8; ++box) {
      Bit in[6];
      for (std::size_t k = 0; k < 6; ++k)
        in[k] = static_cast<Bit>(right[expansion_[6 * box + k] - 1] ^ key[6 * box + k]);
      // The outer two bits choose the row and the inner four the column. For input 1 0 1 1 0 1 the
      // row is 3 and the column 6, which reads entry 3 * 16 + 6 = 54.
      const unsigned row = static_cast<unsigned>(in[0] << 1 | in[5]);
      const unsigned column = static_cast<unsigned>(in[1] << 3 | in[2] << 2 | in[3] << 1 | in[4]);
      const unsigned value = kSBoxes[box][row * 16 + column];
      // The highest bit of the value goes first.
      for (std::size_t k = 0; k < 4; ++k) out[4 * box + k] = static_cast<Bit>((value >> (3 - k)) & 1);
    }
    return out;
  }

  std::array<std::array<Bit, 48>, 16> keys_{};
  std::array<std::uint8_t, 48> expansion_{};
};

unsigned saltValue(char c) {
  const auto code = static_cast<int>(static_cast<unsigned char>(c));
  // The three ranges close the gaps between digits, capitals and small letters: '.' gives 0, '9'
  // 11, 'A' 12, 'Z' 37, 'a' 38 and 'z' 63. Characters inside the gaps share values with letters,
  // ':' giving 12 like 'A', and results outside 0 to 63 count as 0.
  const int value = code <= '@' ? code - 46 : code <= '`' ? code - 53 : code - 59;
  return value >= 0 && value <= 63 ? static_cast<unsigned>(value) : 0u;
}

}  // namespace

std::string DesCrypt(std::string_view key, std::string_view salt) {
  if (salt.empty()) return {};
  std::array<Bit, 64> keyBits{};
  for (std::size_t i = 0; i < 8 && i < key.size(); ++i) {
    const auto c = static_cast<unsigned char>(key[i]) & 0x7F;
    // Seven bits per character, highest first, fill the first seven of eight places. The eighth
    // stays zero, as do all places past the end of a short key.
    for (std::size_t j = 0; j < 7; ++j) keyBits[8 * i + j] = static_cast<Bit>((c >> (6 - j)) & 1);
  }
  DesCipher cipher(keyBits);
  const unsigned second = salt.size() > 1 ? saltValue(salt[1]) : 0;
  // The first character supplies the low six bits and the second the high six: "ab" gives 38 | 39
  // << 6 = 2534.
  cipher.perturb(saltValue(salt[0]) | second << 6);

  std::array<Bit, 64> block{};
  for (int i = 0; i < 25; ++i) cipher.encrypt(block);

  std::string out;
  // The salt characters are copied as given, even those that saltValue counts as 0.
  out += salt[0];
  out += salt.size() > 1 ? salt[1] : salt[0];
  for (std::size_t i = 0; i < 66; i += 6) {
    unsigned value = 0;
    // Eleven groups of six need 66 bits, two more than the block has, so the last group is filled
    // up with two zero bits.
    for (std::size_t j = i; j < i + 6; ++j) value = value << 1 | (j < 64 ? block[j] : 0u);
    out += kAlphabet[value];
  }
  return out;
}

}  // namespace scrivel
