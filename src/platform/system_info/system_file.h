#pragma once
// Small reads of kernel-provided text files (/proc, /sys). Every reader of machine facts
// takes a root directory so that it can run against a fixture tree; these helpers read
// below such a root.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavolin::systeminfo {

// The whole file, or nothing when it cannot be opened or read.
std::optional<std::string> readTextFile(const std::filesystem::path& path);
// A sysfs attribute file (one value, read in one go).
std::optional<std::string> readAttribute(const std::filesystem::path& path);
// An attribute's text without surrounding blanks and line ends.
std::optional<std::string> readTrimmedLine(const std::filesystem::path& path);
// An attribute holding a decimal (or 0x-prefixed hexadecimal) unsigned number.
std::optional<std::uint64_t> readNumber(const std::filesystem::path& path);
std::optional<std::uint64_t> parseNumber(std::string_view text);

// The entries of a directory in name order; empty when it cannot be listed.
std::vector<std::filesystem::path> listDirectory(const std::filesystem::path& dir);

// `absolute` ("/proc/stat") placed below `root`.
std::filesystem::path underRoot(const std::filesystem::path& root, std::string_view absolute);

}  // namespace tavolin::systeminfo
