#pragma once
// The drive identity and the S.M.A.R.T. attribute table as the drive returns them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system_info/ata_device.h"

namespace tavolin::systeminfo {

struct DriveIdentity {
  std::string model;
  std::string serial;
  std::uint64_t sizeBytes = 0;
};

struct SmartAttribute {
  int id = 0;
  int value = 0;
  int worst = 0;
  int threshold = 0;
  std::uint64_t raw = 0;  // 48 bits

  bool operator==(const SmartAttribute&) const = default;
};

// From IDENTIFY DEVICE data: the texts with their byte pairs put in reading order and
// blanks trimmed; the size from the 48-bit sector count where the drive has one.
DriveIdentity parseIdentity(const AtaSector& identify);

// Entry i of the thresholds belongs to entry i of the values; the table ends at the first
// entry numbered 0 and holds at most 30 entries.
std::vector<SmartAttribute> parseSmartAttributes(const AtaSector& values,
                                                 const AtaSector& thresholds);

// "Unknown" for numbers without a name.
std::string_view smartAttributeName(int id);

// "0x" and 12 uppercase hexadecimal digits.
std::string formatRawValue(std::uint64_t raw);

}  // namespace tavolin::systeminfo
