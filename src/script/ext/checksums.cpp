#include "script/ext/checksums.h"

#include <zlib.h>

#include <array>
#include <cstring>

namespace scrivel {
namespace {

// Tables for eight bytes at a time (table k: a byte followed by k zero bytes).
using Crc16Tables = std::array<std::array<std::uint16_t, 256>, 8>;

constexpr Crc16Tables makeTables() {
  Crc16Tables t{};
  for (unsigned n = 0; n < 256; ++n) {
    std::uint16_t c = static_cast<std::uint16_t>(n);
    for (int k = 0; k < 8; ++k) c = (c & 1) ? static_cast<std::uint16_t>((c >> 1) ^ 0x8408) : static_cast<std::uint16_t>(c >> 1);
    t[0][n] = c;
  }
  for (unsigned n = 0; n < 256; ++n) {
    for (std::size_t k = 1; k < 8; ++k) t[k][n] = static_cast<std::uint16_t>((t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xFF]);
  }
  return t;
}

constexpr Crc16Tables kTables = makeTables();

std::uint16_t updateCrc16(std::uint16_t crc, const unsigned char* p, std::size_t n) {
  while (n >= 8) {
    const unsigned b0 = p[0] ^ (crc & 0xFF), b1 = p[1] ^ (crc >> 8);
    crc = static_cast<std::uint16_t>(kTables[7][b0] ^ kTables[6][b1] ^ kTables[5][p[2]] ^ kTables[4][p[3]] ^
                                     kTables[3][p[4]] ^ kTables[2][p[5]] ^ kTables[1][p[6]] ^ kTables[0][p[7]]);
    p += 8;
    n -= 8;
  }
  while (n--) crc = static_cast<std::uint16_t>((crc >> 8) ^ kTables[0][(crc ^ *p++) & 0xFF]);
  return crc;
}

}  // namespace

void TChecksums::Update(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  crc16_ = updateCrc16(crc16_, p, bytes.size());
  // zlib takes at most a uInt at a time.
  for (std::size_t done = 0; done < bytes.size();) {
    const std::size_t n = std::min<std::size_t>(bytes.size() - done, 1u << 30);
    crc32_ = static_cast<std::uint32_t>(crc32(crc32_, p + done, static_cast<uInt>(n)));
    done += n;
  }
}

}  // namespace scrivel
