/*
 * Decodes the raw sectors an ATA drive returns and words the results for display. Identify data
 * yields model, serial and size; a pair of value and threshold sectors yields the attribute list.
 * The functions keep no state and do no I/O, so they can be called in any order. Text fields and
 * numbers use different byte orders, hence the two low-level readers that the parsers build on.
 */
#include "platform/system_info/smart_data.h"

#include <array>
#include <cstdio>

namespace tavolin::systeminfo {
namespace {

// Offsets count bytes, while the ATA standard counts 16-bit words: word 10 is byte 20, word 27 is
// byte 54.
constexpr std::size_t kSerialOffset = 20;
constexpr std::size_t kSerialLength = 20;
constexpr std::size_t kModelOffset = 54;
constexpr std::size_t kModelLength = 40;
constexpr std::size_t kSectors28Offset = 120;
constexpr std::size_t kCommandSetsOffset = 166;  // word 83
constexpr std::uint16_t kLba48Supported = 1 << 10;
constexpr std::size_t kSectors48Offset = 200;
constexpr std::uint64_t kSectorBytes = 512;

constexpr std::size_t kTableOffset = 2;  // after the revision number
constexpr std::size_t kEntrySize = 12;
constexpr std::size_t kMaxEntries = 30;

// Goes from the highest byte down, so the bytes 34 12 give 0x12 and then 0x1234. `bytes` must be
// at most 8, and the range must lie inside the sector.
std::uint64_t littleEndian(const AtaSector& data, std::size_t offset, std::size_t bytes) {
  std::uint64_t value = 0;
  for (std::size_t i = bytes; i-- > 0;) value = (value << 8) | data[offset + i];
  return value;
}

// ATA strings hold two characters per 16-bit word, the first in the high byte.
std::string ataString(const AtaSector& data, std::size_t offset, std::size_t length) {
  std::string text(length, '\0');
  // Swaps within each pair: the stored bytes "DW" become "WD".
  for (std::size_t i = 0; i + 1 < length; i += 2) {
    text[i] = char(data[offset + i + 1]);
    text[i + 1] = char(data[offset + i]);
  }
  // The cast matters where char is signed: bytes from 0x80 up would otherwise be negative and be
  // trimmed as blanks. NUL padding goes as well.
  auto blankOrControl = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  std::size_t first = 0;
  while (first < text.size() && blankOrControl(text[first])) ++first;
  std::size_t last = text.size();
  while (last > first && blankOrControl(text[last - 1])) --last;
  return text.substr(first, last - first);
}

// Drives beyond 128 GiB report a saturated 28-bit count; the 48-bit one is the real size.
std::uint64_t sectorCount(const AtaSector& identify) {
  std::uint64_t count48 = 0;
  // The 48-bit field counts only when its support bit is set; a zero there still falls back to the
  // 28-bit count.
  if (littleEndian(identify, kCommandSetsOffset, 2) & kLba48Supported)
    count48 = littleEndian(identify, kSectors48Offset, 6);
  return count48 != 0 ? count48 : littleEndian(identify, kSectors28Offset, 4);
}

struct NamedAttribute {
  int id;
  std::string_view name;
};

constexpr std::array kAttributeNames = {
    NamedAttribute{0, "No Attribute Here"},
    NamedAttribute{1, "Raw Read Error Rate"},
    NamedAttribute{2, "Throughput Performance"},
    NamedAttribute{3, "Spin Up Time"},
    NamedAttribute{4, "Start/Stop Count"},
    NamedAttribute{5, "Reallocated Sector Count"},
    NamedAttribute{6, "Read Channel Margin"},
    NamedAttribute{7, "Seek Error Rate"},
    NamedAttribute{8, "Seek Time Performance"},
    NamedAttribute{9, "Power On Count"},
    NamedAttribute{10, "Spin Retry Count"},
    NamedAttribute{11, "Calibration Retry Count"},
    NamedAttribute{12, "Power Cycle Count"},
    NamedAttribute{192, "Emergency Retract Cycle"},
    NamedAttribute{193, "Load Cycle Count"},
    NamedAttribute{194, "Temperature Celcius"},
    NamedAttribute{195, "Hardware ECC"},
    NamedAttribute{196, "Reallocation Event Count"},
    NamedAttribute{197, "Current Pending Sector"},
    NamedAttribute{198, "Off-line Uncorrectable"},
    NamedAttribute{199, "Ultra ATA CRC Error Rate"},
    NamedAttribute{200, "Multi Zone Error Rate"},
    NamedAttribute{201, "Off Track Errors"},
    NamedAttribute{202, "TA Increase Count"},
    NamedAttribute{203, "ECC Errors"},
    NamedAttribute{204, "Shock Count Write Ops"},
    NamedAttribute{205, "Shock Rate Write Ops"},
    NamedAttribute{206, "Unknown Attribute"},
    NamedAttribute{207, "Spin High Current"},
    NamedAttribute{208, "Spin Buzz"},
    NamedAttribute{209, "Offline Seek Perf"},
};

}  // namespace

DriveIdentity parseIdentity(const AtaSector& identify) {
  DriveIdentity identity;
  identity.model = ataString(identify, kModelOffset, kModelLength);
  identity.serial = ataString(identify, kSerialOffset, kSerialLength);
  // A 48-bit count times 512 needs at most 57 bits, so this cannot overflow: 1953525168 sectors
  // give 1000204886016 bytes.
  identity.sizeBytes = sectorCount(identify) * kSectorBytes;
  return identity;
}

std::vector<SmartAttribute> parseSmartAttributes(const AtaSector& values,
                                                 const AtaSector& thresholds) {
  std::vector<SmartAttribute> attributes;
  for (std::size_t i = 0; i < kMaxEntries; ++i) {
    // Entry 1 starts at byte 14: threshold at 15 in the other sector, current value at 17, worst
    // at 18, raw value in 19 to 24. The last possible entry, 29, starts at byte 350.
    std::size_t at = kTableOffset + i * kEntrySize;
    if (values[at] == 0) break;
    // Entry layout: number, 2 flag bytes, current, worst, 6 raw bytes, reserved.
    attributes.push_back({values[at], values[at + 3], values[at + 4], thresholds[at + 1],
                          littleEndian(values, at + 5, 6)});
  }
  return attributes;
}

// The view points into a string literal, so callers may keep it.
std::string_view smartAttributeName(int id) {
  for (const auto& entry : kAttributeNames)
    if (entry.id == id) return entry.name;
  return "Unknown";
}

std::string formatRawValue(std::uint64_t raw) {
  char text[24];
  // The width 12 is only a minimum; the mask is what holds the text to 12 digits. 0x1F becomes
  // "0x00000000001F", and the longest result takes 15 bytes with its terminator.
  std::snprintf(text, sizeof text, "0x%012llX",
                static_cast<unsigned long long>(raw & 0xFFFFFFFFFFFFull));
  return text;
}

}  // namespace tavolin::systeminfo
