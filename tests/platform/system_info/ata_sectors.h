#pragma once
// Builders for the 512-byte sectors a drive returns, written the way drives lay them out.

#include <cstdint>
#include <string_view>

#include "platform/system_info/ata_device.h"

namespace tavolin::systeminfo::testing {

// Two characters per 16-bit little-endian word, the first in the high byte; blank-padded.
inline void putAtaString(AtaSector& sector, std::size_t offset, std::size_t length,
                         std::string_view text) {
  for (std::size_t i = 0; i < length; ++i) {
    char c = i < text.size() ? text[i] : ' ';
    sector[offset + (i ^ 1)] = std::uint8_t(c);
  }
}

inline void putLittleEndian(AtaSector& sector, std::size_t offset, std::size_t bytes,
                            std::uint64_t value) {
  for (std::size_t i = 0; i < bytes; ++i) sector[offset + i] = std::uint8_t(value >> (8 * i));
}

struct IdentifyFields {
  std::string_view model = "TESTDISK 1000";
  std::string_view serial = "SN0001";
  std::uint32_t sectors28 = 0;
  bool lba48 = false;
  std::uint64_t sectors48 = 0;
};

inline AtaSector identifySector(const IdentifyFields& f) {
  AtaSector s{};
  putAtaString(s, 20, 20, f.serial);
  putAtaString(s, 54, 40, f.model);
  putLittleEndian(s, 120, 4, f.sectors28);
  if (f.lba48) putLittleEndian(s, 166, 2, 1 << 10);
  putLittleEndian(s, 200, 8, f.sectors48);
  return s;
}

struct AttributeEntry {
  int id;
  int value;
  int worst;
  std::uint64_t raw;
  int threshold;
};

// Entries from 2 bytes in, 12 bytes each, in the value table and the threshold table.
inline void putAttribute(AtaSector& values, AtaSector& thresholds, std::size_t index,
                         const AttributeEntry& e) {
  std::size_t at = 2 + index * 12;
  values[at] = std::uint8_t(e.id);
  values[at + 1] = 0x0F;  // status flags, not reported
  values[at + 2] = 0x00;
  values[at + 3] = std::uint8_t(e.value);
  values[at + 4] = std::uint8_t(e.worst);
  putLittleEndian(values, at + 5, 6, e.raw);
  values[at + 11] = 0xEE;  // reserved
  thresholds[at] = std::uint8_t(e.id);
  thresholds[at + 1] = std::uint8_t(e.threshold);
}

}  // namespace tavolin::systeminfo::testing
