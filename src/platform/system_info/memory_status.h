#pragma once
// Physical memory, swap (which stands in for the page file) and the process's address
// space, all as exact byte counts.

#include <cstdint>
#include <filesystem>

namespace tavolin::systeminfo {

struct MemoryStatus {
  int memoryLoad = 0;  // percent of physical memory in use
  std::uint64_t totalPhys = 0;
  std::uint64_t availPhys = 0;
  std::uint64_t totalPageFile = 0;
  std::uint64_t availPageFile = 0;
  std::uint64_t totalVirtual = 0;
  std::uint64_t availVirtual = 0;
};

// Values the kernel does not report stay 0.
MemoryStatus readMemoryStatus(const std::filesystem::path& root = "/");

}  // namespace tavolin::systeminfo
