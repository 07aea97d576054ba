/*
 * Packs bytes into 24-bit groups written as four 6-bit characters and unpacks them again; both
 * directions take their digits from one alphabet string, so they cannot drift apart.
 */
#include "script/stdlib/base64.h"

#include <array>
#include <cstdint>

namespace scrivel {
namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverts kAlphabet at compile time, so decoding needs no set-up at run time.
constexpr std::array<std::uint8_t, 256> makeValues() {
  std::array<std::uint8_t, 256> values{};
  for (std::size_t i = 0; i < kAlphabet.size(); ++i)
    values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
  return values;
}
constexpr auto kValues = makeValues();

}  // namespace

std::string Base64Encode(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = bytes.size() - i < 3 ? bytes.size() - i : 3;
    std::uint32_t group = 0;
    for (std::size_t k = 0; k < 3; ++k)
      group = (group << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
    // n input bytes fill n + 1 characters: one leftover byte gives two characters and two '='.
    for (std::size_t k = 0; k < 4; ++k)
      out += k <= n ? kAlphabet[(group >> (18 - 6 * k)) & 0x3F] : '=';
  }
  return out;
}

std::string Base64Decode(std::string_view text) {
  std::string out;
  out.reserve(text.size() / 4 * 3 + 3);
  std::uint32_t group = 0;
  std::size_t filled = 0;   // characters of the current group, padding included
  std::size_t padding = 0;
  auto flush = [&] {
    // Left-aligns a short group to 24 bits, so the shifts below suit it too.
    group <<= 6 * (4 - filled);
    // m real characters give m - 1 bytes: "TQ==" has filled 4 and padding 2, hence one byte; a
    // lone character gives none.
    const std::size_t bytes = filled - padding > 1 ? filled - padding - 1 : 0;
    for (std::size_t k = 0; k < bytes; ++k) out += static_cast<char>((group >> (16 - 8 * k)) & 0xFF);
    group = 0;
    filled = padding = 0;
  };
  for (char c : text) {
    if (c == '\r' || c == '\n') continue;
    group <<= 6;
    if (c == '=')
      ++padding;
    else
      group |= kValues[static_cast<unsigned char>(c)];
    if (++filled == 4) flush();
  }
  if (filled > 0) flush();
  return out;
}

}  // namespace scrivel
