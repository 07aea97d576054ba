/*
 * Turns setting values into enciphered Base64 text and back. The pass phrase runs byte by byte
 * through KeyDerivation, whose result keys the Blowfish schedule that a TSettingCipher keeps for
 * its lifetime. Encipher pads, runs the blocks through the schedule and encodes; Decipher checks,
 * decodes and undoes those steps in reverse order. The derivation has to stay the same bit for
 * bit, or values already stored no longer come back.
 */
#include "skin/setting_cipher.h"

// The one-block primitives of the low-level interface are what this format needs; the
// envelope interface would demand the legacy provider for Blowfish.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/blowfish.h>

#include <algorithm>

#include "app/setting.h"
#include "script/stdlib/base64.h"

namespace tavolin {
namespace {

using Word = std::uint32_t;

// The first 256 bytes of the fraction of pi (the start of Blowfish's own tables).
constexpr std::array<Word, 64> kPiFraction = {
    0x243F6A88, 0x85A308D3, 0x13198A2E, 0x03707344, 0xA4093822, 0x299F31D0, 0x082EFA98,
    0xEC4E6C89, 0x452821E6, 0x38D01377, 0xBE5466CF, 0x34E90C6C, 0xC0AC29B7, 0xC97C50DD,
    0x3F84D5B5, 0xB5470917, 0x9216D5D9, 0x8979FB1B, 0xD1310BA6, 0x98DFB5AC, 0x2FFD72DB,
    0xD01ADFB7, 0xB8E1AFED, 0x6A267E96, 0xBA7C9045, 0xF12C7F99, 0x24A19947, 0xB3916CF7,
    0x0801F2E2, 0x858EFC16, 0x636920D8, 0x71574E69, 0xA458FEA3, 0xF4933D7E, 0x0D95748F,
    0x728EB658, 0x718BCD58, 0x82154AEE, 0x7B54A41D, 0xC25A59B5, 0x9C30D539, 0x2AF26013,
    0xC5D1B023, 0x286085F0, 0xCA417918, 0xB8DB38EF, 0x8E79DCB0, 0x603A180E, 0x6C9E0E8B,
    0xB01E8A3E, 0xD71577C1, 0xBD314B27, 0x78AF2FDA, 0x55605C60, 0xE65525F3, 0xAA55AB94,
    0x57489862, 0x63E81440, 0x55CA396A, 0x2AAB10B6, 0xB4CC5C34, 0x1141E8CE, 0xA15486AF,
    0x7C72E993,
};

constexpr std::size_t kBlockSize = 8;
// Includes the padding sign, so padded text passes the check in Decipher; blanks and line breaks
// do not.
constexpr std::string_view kBase64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";

// The bytes are put together by shifts, so the result does not depend on the machine's byte order.
// The cast to Word comes before the shift because a plain int would overflow with a high byte
// shifted by 24.
Word loadLittleEndian(const std::uint8_t* bytes) {
  return Word(bytes[0]) | Word(bytes[1]) << 8 | Word(bytes[2]) << 16 | Word(bytes[3]) << 24;
}

void storeLittleEndian(Word word, std::uint8_t* bytes) {
  for (int i = 0; i < 4; ++i) bytes[i] = std::uint8_t(word >> (8 * i));
}

struct MixState {
  Word a, b, c, d;
};

// The eight add-rotate-xor steps that stir four words.
void mixM(MixState& s) {
  s.d += s.a; s.a += s.d; s.d ^= s.d >> 7;
  s.c += s.d; s.d += s.c; s.c ^= s.c << 13;
  s.b += s.c; s.c += s.b; s.b ^= s.b >> 17;
  s.a += s.b; s.b += s.a; s.a ^= s.a << 9;
  s.d += s.a; s.a += s.d; s.d ^= s.d >> 3;
  s.c += s.d; s.d += s.c; s.c ^= s.c << 7;
  s.b += s.c; s.c += s.b; s.b ^= s.a >> 15;
  s.a += s.b; s.b += s.a; s.a ^= s.a << 11;
}

// The mix of eight words that spreads the key over the sub-keys.
void mixN(std::array<Word, 8>& w) {
  // The names are references into w, so the steps change the caller's array and the next call goes
  // on from there.
  auto& [a, b, c, d, e, f, g, h] = w;
  a ^= b << 11; d += a; b += c;
  b ^= c >> 2;  e += b; c += d;
  c ^= d << 8;  f += c; d += e;
  d ^= e >> 16; g += d; e += f;
  e ^= f << 10; h += e; f += g;
  f ^= g >> 4;  a += f; g += h;
  g ^= h << 8;  b += g; h += a;
  h ^= a >> 9;  c += h; a += b;
}

// Holds two states fed by the same bytes: a pool of 256 bytes that becomes the key, and a 16-byte
// block that becomes the sub-keys enciphering the pool. The calls must come in the order absorb
// for the text, finish once, key once; key enciphers the pool in place, so a second call would
// give another result.
class KeyDerivation {
 public:
  KeyDerivation() {
    // The words are laid out with the high byte first, so 0x243F6A88 becomes 24 3F 6A 88, although
    // the pool is later read as little-endian words.
    for (std::size_t w = 0; w < kPiFraction.size(); ++w)
      for (std::size_t i = 0; i < 4; ++i) pool_[4 * w + i] = std::uint8_t(kPiFraction[w] >> (24 - 8 * i));
    block_.fill(0x55);
  }

  void absorb(std::uint8_t byte) {
    pool_[poolAt_] ^= byte;
    // Text longer than the pool wraps round and is XORed over its start again.
    poolAt_ = (poolAt_ + 1) % pool_.size();
    block_[blockAt_++] ^= byte;
    // Input enters only the first 8 of the 16 bytes; the other 8 carry state from one mix to the
    // next.
    if (blockAt_ < kBlockSize) return;
    MixState s{blockWord(0), blockWord(1), blockWord(2), blockWord(3)};
    for (int i = 0; i < 4; ++i) mixM(s);
    // Writing the words back in reverse order puts d and c where the next 8 bytes enter, and moves
    // b and a to the half that takes no input.
    setBlockWords({s.d, s.c, s.b, s.a});
    blockAt_ = 0;
  }

  // Ends the text with a 1 byte and zeros up to the next block boundary.
  void finish() {
    // blockAt_ is 0 to 7 here, so 1 to 8 bytes are added. After 11 bytes blockAt_ is 3 and the
    // padding is 1, 0, 0, 0, 0; after 8 bytes it is a whole block. The last absorb thus always
    // ends in a mix. The padding goes into the pool as well.
    std::size_t count = kBlockSize - blockAt_;
    for (std::size_t i = 0; i < count; ++i) absorb(i == 0 ? 1 : 0);
  }

  BlowfishKey key() {
    auto subKeys = deriveSubKeys();
    for (std::size_t at = 0; at < pool_.size(); at += 16) encipherPoolBlock(at, subKeys);
    BlowfishKey key;
    std::copy_n(pool_.begin(), key.size(), key.begin());
    return key;
  }

 private:
  Word blockWord(std::size_t i) const { return loadLittleEndian(&block_[4 * i]); }
  void setBlockWords(const std::array<Word, 4>& words) {
    for (std::size_t i = 0; i < 4; ++i) storeLittleEndian(words[i], &block_[4 * i]);
  }

  std::array<Word, 32> deriveSubKeys() const {
    std::array<Word, 32> subKeys{};
    std::size_t at = 0;
    // Each constant starts again from the same four block words and yields eight sub-keys, so the
    // four passes fill the 32 places exactly.
    for (Word constant : {0x55555555u, 0xAAAAAAAAu, 0x33333333u, 0xCCCCCCCCu}) {
      std::array<Word, 8> w = {blockWord(0), constant, blockWord(1), constant,
                               blockWord(2), constant, blockWord(3), constant};
      for (int i = 0; i < 8; ++i) mixN(w);
      for (Word word : w) subKeys[at++] = word;
    }
    return subKeys;
  }

  // Eight Feistel rounds whose round function is the four-word mix keyed by a sub-key pair.
  void encipherPoolBlock(std::size_t at, const std::array<Word, 32>& subKeys) {
    Word l0 = loadLittleEndian(&pool_[at]), l1 = loadLittleEndian(&pool_[at + 4]);
    Word r0 = loadLittleEndian(&pool_[at + 8]), r1 = loadLittleEndian(&pool_[at + 12]);
    for (std::size_t round = 0; round < 8; ++round) {
      // Round 0 takes sub-keys 0 and 1, round 7 takes 14 and 15. The left half goes into the mix
      // and is itself carried over unchanged as the next right half.
      MixState s{subKeys[2 * round + 1], l1, subKeys[2 * round], l0};
      mixM(s);
      // Exchanging the pairs between the two mixes lets the sub-key words and the data words
      // change roles.
      std::swap(s.d, s.b);
      std::swap(s.c, s.a);
      mixM(s);
      Word t0 = s.c ^ s.d ^ r0, t1 = s.a ^ s.b ^ r1;
      r0 = l0;
      r1 = l1;
      l0 = t0;
      l1 = t1;
    }
    // The right half is stored first, which undoes the exchange made by the last round.
    storeLittleEndian(r0, &pool_[at]);
    storeLittleEndian(r1, &pool_[at + 4]);
    storeLittleEndian(l0, &pool_[at + 8]);
    storeLittleEndian(l1, &pool_[at + 12]);
  }

  std::array<std::uint8_t, 256> pool_{};
  std::size_t poolAt_ = 0;
  std::array<std::uint8_t, 16> block_{};
  std::size_t blockAt_ = 0;
};

}  // namespace

// An empty value counts as none, so the configuration cannot choose an empty pass phrase.
std::string SettingPassPhrase(const TSetting& appConfig) {
  std::string value = appConfig.ReadValue(kSettingPassPhraseKey);
  return value.empty() ? std::string(kDefaultSettingPassPhrase) : value;
}

BlowfishKey DeriveKey(std::string_view passPhrase) {
  KeyDerivation derivation;
  // The cast makes bytes above 127 the same whether char is signed or not.
  for (char c : passPhrase) derivation.absorb(std::uint8_t(c));
  derivation.finish();
  return derivation.key();
}

// Defined here so that the header needs no OpenSSL types.
struct TSettingCipher::Schedule {
  BF_KEY key;

  // Each block is two little-endian words, the first the left half.
  template <typename Operation>
  void apply(std::string& bytes, Operation operation) const {
    // The size of `bytes` must be a multiple of 8, since whole blocks are read and written in
    // place; both callers see to that.
    for (std::size_t at = 0; at < bytes.size(); at += kBlockSize) {
      auto* block = reinterpret_cast<std::uint8_t*>(&bytes[at]);
      BF_LONG halves[2] = {loadLittleEndian(block), loadLittleEndian(block + 4)};
      operation(halves, &key);
      storeLittleEndian(Word(halves[0]), block);
      storeLittleEndian(Word(halves[1]), block + 4);
    }
  }
};

TSettingCipher::TSettingCipher(std::string_view passPhrase)
    : schedule_(std::make_unique<Schedule>()) {
  BlowfishKey key = DeriveKey(passPhrase);
  BF_set_key(&schedule_->key, int(key.size()), key.data());
}

// Has to stand after the definition of Schedule, because unique_ptr needs the complete type to
// delete it.
TSettingCipher::~TSettingCipher() = default;

// The final block holds the 0 to 7 bytes left over and, in its last byte, their count; it
// is present even when nothing is left over.
std::string TSettingCipher::Encipher(std::string_view value) const {
  std::size_t rest = value.size() % kBlockSize;
  std::string bytes(value);
  // For 10 bytes rest is 2 and the size becomes 10 - 2 + 8 = 16, with zeros after the value and
  // the last byte set to 2. For 8 bytes rest is 0 and the size is also 16.
  bytes.resize(value.size() - rest + kBlockSize, '\0');
  bytes.back() = char(rest);
  schedule_->apply(bytes, BF_encrypt);
  return scrivel::Base64Encode(bytes);
}

std::string TSettingCipher::Decipher(std::string_view stored) const {
  if (stored.find_first_not_of(kBase64Alphabet) != std::string_view::npos)
    throw SettingCipherError("Invalid Base64 Character");
  std::string bytes = scrivel::Base64Decode(stored);
  // Must come before the deciphering: apply works on whole blocks, and back() needs at least one
  // byte.
  if (bytes.empty() || bytes.size() % kBlockSize != 0)
    throw SettingCipherError("Invalid file format");
  schedule_->apply(bytes, BF_decrypt);
  // Taken as unsigned, so that a byte above 127 fails the range check instead of passing as a
  // negative number.
  auto rest = static_cast<std::uint8_t>(bytes.back());
  if (rest >= kBlockSize) throw SettingCipherError("Invalid file format");
  // Reverses the padding: 16 bytes with a count of 2 give 16 - 8 + 2 = 10.
  bytes.resize(bytes.size() - kBlockSize + rest);
  return bytes;
}

}  // namespace tavolin
