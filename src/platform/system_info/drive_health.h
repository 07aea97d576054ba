#pragma once
// The two passes of a drive health report: who the drive is, then its attribute table.
// Each pass opens the drive on its own and closes it before returning.

#include <filesystem>
#include <optional>
#include <vector>

#include "platform/system_info/ata_device.h"
#include "platform/system_info/smart_data.h"

namespace tavolin::systeminfo {

// Switches S.M.A.R.T. on (a drive that refuses still identifies) and identifies the drive.
std::optional<DriveIdentity> readDriveIdentity(const AtaDeviceOpener& open);

// Nothing when the drive does not identify or refuses either table.
std::optional<std::vector<SmartAttribute>> readSmartAttributes(const AtaDeviceOpener& open);

// Opens the n-th disk of the machine (from 0) through SG_IO.
AtaDeviceOpener diskOpener(int drive, const std::filesystem::path& root = "/");

}  // namespace tavolin::systeminfo
