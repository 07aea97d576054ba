/*
 * Runs each health pass as one sequence on a freshly opened drive: enable SMART, identify, then
 * for the attribute pass read values and thresholds. The sectors are handed to the parsers only
 * when the reads before them succeeded, and the drive object is released on every return path.
 */
#include "platform/system_info/drive_health.h"

#include "platform/system_info/disk_devices.h"
#include "platform/system_info/sg_io_ata_device.h"

namespace tavolin::systeminfo {
namespace {

bool enableAndIdentify(AtaDevice& device, AtaSector& identify) {
  device.run(ata::kSmartEnable);
  return device.read(ata::kIdentifyDevice, identify);
}

}  // namespace

std::optional<DriveIdentity> readDriveIdentity(const AtaDeviceOpener& open) {
  auto device = open();
  AtaSector identify{};
  if (!device || !enableAndIdentify(*device, identify)) return std::nullopt;
  return parseIdentity(identify);
}

std::optional<std::vector<SmartAttribute>> readSmartAttributes(const AtaDeviceOpener& open) {
  auto device = open();
  AtaSector identify{}, values{}, thresholds{};
  if (!device || !enableAndIdentify(*device, identify)) return std::nullopt;
  if (!device->read(ata::kSmartReadData, values) ||
      !device->read(ata::kSmartReadThresholds, thresholds))
    return std::nullopt;
  return parseSmartAttributes(values, thresholds);
}

AtaDeviceOpener diskOpener(int drive, const std::filesystem::path& root) {
  // Captures by value, so the opener may outlive its caller; the disk list is consulted at each
  // call, not here.
  return [drive, root]() -> std::unique_ptr<AtaDevice> {
    auto node = diskDeviceNode(root, drive);
    return node ? SgIoAtaDevice::open(*node) : nullptr;
  };
}

}  // namespace tavolin::systeminfo
