#pragma once
// ATA commands through the SCSI generic ioctl (ATA PASS-THROUGH (16)), which libata and
// USB-SATA bridges translate for the drive. Needs the raw-I/O capability.

#include <filesystem>
#include <memory>

#include "platform/system_info/ata_device.h"

namespace tavolin::systeminfo {

class SgIoAtaDevice final : public AtaDevice {
 public:
  // Nothing when the device node cannot be opened (missing, no permission).
  static std::unique_ptr<AtaDevice> open(const std::filesystem::path& node);
  ~SgIoAtaDevice() override;
  SgIoAtaDevice(const SgIoAtaDevice&) = delete;
  SgIoAtaDevice& operator=(const SgIoAtaDevice&) = delete;

  bool run(const AtaCommand& command) override;
  bool read(const AtaCommand& command, AtaSector& data) override;

 private:
  explicit SgIoAtaDevice(int fd) : fd_(fd) {}
  bool execute(const AtaCommand& command, AtaSector* data);

  int fd_;
};

}  // namespace tavolin::systeminfo
