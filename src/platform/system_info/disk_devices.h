#pragma once
// The machine's disks in a stable order, so that drive n always names the same disk.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tavolin::systeminfo {

// Block devices backed by hardware (not loop, RAM, zram or device-mapper nodes) and not
// optical or floppy drives; ordered by family name, then number within the family
// (nvme0n1 < nvme10n1 < sda < sdz < sdaa).
std::vector<std::string> listDisks(const std::filesystem::path& root = "/");

// The device node of disk n, nothing when there is no such disk.
std::optional<std::filesystem::path> diskDeviceNode(const std::filesystem::path& root, int drive);

}  // namespace tavolin::systeminfo
