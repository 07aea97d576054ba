#pragma once
// The two checksums of the CRC object, computed together over a stream of bytes:
// CRC-16/MCRF4XX (reflected polynomial 0x8408, initial FFFF, no final inversion) and the
// CRC-32 of zlib (ISO-HDLC).

#include <cstdint>
#include <string_view>

namespace scrivel {

class TChecksums {
 public:
  void Update(std::string_view bytes);
  std::uint16_t Crc16() const noexcept { return crc16_; }
  std::uint32_t Crc32() const noexcept { return crc32_; }

 private:
  std::uint16_t crc16_ = 0xFFFF;
  std::uint32_t crc32_ = 0;  // zlib's running value; the final inversion is zlib's own
};

}  // namespace scrivel
