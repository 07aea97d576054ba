#pragma once
// Physical memory, swap (which stands in for the page file) and the process's address
// space, all as exact byte counts.

#include <cstdint>
#include <filesystem>

namespace tavolin::systeminfo {

struct PhysicalMemory {
  int memoryLoad = 0;  // percent of physical memory in use
  std::uint64_t totalPhys = 0;
  std::uint64_t availPhys = 0;
  std::uint64_t totalPageFile = 0;
  std::uint64_t availPageFile = 0;
};

struct AddressSpace {
  std::uint64_t totalVirtual = 0;
  std::uint64_t availVirtual = 0;
};

// Two readers, because each value is read on its own and the sources differ in cost.
// Values the kernel does not report stay 0.
PhysicalMemory readPhysicalMemory(const std::filesystem::path& root = "/");
AddressSpace readAddressSpace(const std::filesystem::path& root = "/");

}  // namespace tavolin::systeminfo
