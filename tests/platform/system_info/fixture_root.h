#pragma once
// Fake /proc and /sys trees for the machine-fact readers.

#include <filesystem>
#include <string_view>

inline std::filesystem::path fixtureRoot(std::string_view machine) {
  return std::filesystem::path(TEST_DATA_DIR) / "platform/fixtures" / machine;
}
