/*
 * Filters the entries of /sys/block down to disks, sorts their names, and maps a drive number to a
 * path under /dev. The order comes from a key parsed out of each name, because plain text order
 * would put sdaa before sdb. A drive number is a position in that list, which is built afresh on
 * each call, so it refers to the disks present at that moment.
 */
#include "platform/system_info/disk_devices.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <compare>
#include <cstdint>
#include <string_view>
#include <system_error>

#include "platform/system_info/system_file.h"

namespace tavolin::systeminfo {
namespace {

// Names of letter-numbered disks: sda … sdz, sdaa …
constexpr std::array<std::string_view, 4> kLetterFamilies = {"xvd", "sd", "hd", "vd"};

// Disks sort by family, then by their numbers: sdz before sdaa, nvme2n1 before nvme10n1.
struct DiskKey {
  // The defaulted comparison follows declaration order, so moving a field would renumber the
  // drives; the full name comes last to settle ties.
  std::string family;
  std::vector<std::uint64_t> numbers;
  std::string name;

  auto operator<=>(const DiskKey&) const = default;
};

bool allLetters(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return std::islower(static_cast<unsigned char>(c)) != 0;
  });
}

DiskKey diskKey(const std::string& name) {
  DiskKey key{{}, {}, name};
  for (std::string_view family : kLetterFamilies) {
    // Clamped because substr throws when the start lies beyond the end of a shorter name.
    std::string_view letters = std::string_view(name).substr(std::min(family.size(), name.size()));
    if (name.starts_with(family) && allLetters(letters)) {
      std::uint64_t index = 0;
      // Base 26 with a counting as 1: z gives 26 and aa gives 1 * 26 + 1 = 27, so sdaa lands right
      // after sdz.
      for (char c : letters) index = index * 26 + std::uint64_t(c - 'a' + 1);
      key.family = family;
      key.numbers.push_back(index);
      return key;
    }
  }
  std::size_t at = 0;
  while (at < name.size() && !std::isdigit(static_cast<unsigned char>(name[at]))) ++at;
  // Other names split at their first digit: nvme10n1 becomes family nvme with the numbers 10 and
  // 1, the n between them being skipped.
  key.family = name.substr(0, at);
  while (at < name.size()) {
    if (!std::isdigit(static_cast<unsigned char>(name[at]))) {
      ++at;
      continue;
    }
    std::uint64_t number = 0;
    for (; at < name.size() && std::isdigit(static_cast<unsigned char>(name[at])); ++at)
      number = number * 10 + std::uint64_t(name[at] - '0');
    key.numbers.push_back(number);
  }
  return key;
}

bool isDisk(const std::filesystem::path& dir) {
  std::string name = dir.filename().string();
  if (name.starts_with("sr") || name.starts_with("fd")) return false;
  // With an error code the test does not throw; an entry that cannot be examined counts as no
  // disk.
  std::error_code error;
  return std::filesystem::exists(dir / "device", error);
}

}  // namespace

std::vector<std::string> listDisks(const std::filesystem::path& root) {
  std::vector<std::string> disks;
  for (const auto& dir : listDirectory(underRoot(root, "/sys/block")))
    if (isDisk(dir)) disks.push_back(dir.filename().string());
  std::sort(disks.begin(), disks.end(),
            [](const std::string& a, const std::string& b) { return diskKey(a) < diskKey(b); });
  return disks;
}

std::optional<std::filesystem::path> diskDeviceNode(const std::filesystem::path& root,
                                                    int drive) {
  auto disks = listDisks(root);
  if (drive < 0 || std::size_t(drive) >= disks.size()) return std::nullopt;
  return underRoot(root, "/dev") / disks[std::size_t(drive)];
}

}  // namespace tavolin::systeminfo
