#pragma once
// A disk that takes ATA commands, and the commands its health report needs.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

namespace tavolin::systeminfo {

using AtaSector = std::array<std::uint8_t, 512>;

struct AtaCommand {
  std::uint8_t command = 0;
  std::uint8_t feature = 0;
  std::uint8_t sectorCount = 0;
  std::uint8_t lbaLow = 0;
  std::uint8_t lbaMid = 0;
  std::uint8_t lbaHigh = 0;
  std::uint8_t device = 0xA0;  // master, the only position a Linux disk node has
};

class AtaDevice {
 public:
  virtual ~AtaDevice() = default;
  // False when the command cannot be sent or the drive reports an error.
  virtual bool run(const AtaCommand& command) = 0;
  virtual bool read(const AtaCommand& command, AtaSector& data) = 0;
};

// Opens the drive anew for each pass; nothing when it cannot be opened.
using AtaDeviceOpener = std::function<std::unique_ptr<AtaDevice>()>;

namespace ata {

// The SMART commands are selected by the feature register and only accepted with this
// signature in the cylinder (LBA mid/high) registers.
constexpr std::uint8_t kSmart = 0xB0;
constexpr std::uint8_t kSmartSignatureMid = 0x4F;
constexpr std::uint8_t kSmartSignatureHigh = 0xC2;

constexpr AtaCommand smartCommand(std::uint8_t feature, std::uint8_t sectors) {
  return {kSmart, feature, sectors, sectors, kSmartSignatureMid, kSmartSignatureHigh, 0xA0};
}

constexpr AtaCommand kIdentifyDevice{0xEC, 0, 1, 0, 0, 0, 0xA0};
constexpr AtaCommand kSmartEnable = smartCommand(0xD8, 0);
constexpr AtaCommand kSmartReadData = smartCommand(0xD0, 1);
constexpr AtaCommand kSmartReadThresholds = smartCommand(0xD1, 1);

}  // namespace ata
}  // namespace tavolin::systeminfo
