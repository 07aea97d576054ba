#include "platform/system_info/memory_status.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <unistd.h>

#include "platform/system_info/system_file.h"

namespace tavolin::systeminfo {
namespace {

enum Field { kMemTotal, kMemFree, kMemAvailable, kBuffers, kCached, kSwapTotal, kSwapFree, kFields };
constexpr std::array<std::string_view, kFields> kFieldNames = {
    "MemTotal", "MemFree", "MemAvailable", "Buffers", "Cached", "SwapTotal", "SwapFree"};

// The fields this reader needs from "Name:   value kB" lines, in bytes.
struct MemInfo {
  std::array<std::optional<std::uint64_t>, kFields> values;

  std::uint64_t operator[](Field field) const { return values[field].value_or(0); }
};

MemInfo parseMemInfo(std::string_view text) {
  MemInfo info;
  while (!text.empty()) {
    std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    auto name = std::find(kFieldNames.begin(), kFieldNames.end(), line.substr(0, colon));
    if (name == kFieldNames.end()) continue;
    std::string_view rest = line.substr(colon + 1);
    bool kibibytes = rest.ends_with(" kB");
    if (kibibytes) rest.remove_suffix(3);
    if (auto value = parseNumber(rest))
      info.values[std::size_t(name - kFieldNames.begin())] = kibibytes ? *value * 1024 : *value;
  }
  return info;
}

// Kernels before 3.14 do not estimate available memory; free memory plus the page cache
// is the usual approximation there.
std::uint64_t availablePhysical(const MemInfo& info) {
  if (info.values[kMemAvailable]) return info[kMemAvailable];
  return info[kMemFree] + info[kBuffers] + info[kCached];
}

// The user part of the address space: the process's limit when one is set, otherwise
// the 128 TiB of the common 64-bit layouts (3 GiB on 32-bit systems).
std::uint64_t userAddressSpace() {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    return limit.rlim_cur;
  return sizeof(void*) == 8 ? std::uint64_t(1) << 47 : std::uint64_t(3) << 30;
}

// The first field of statm is the process's mapped size in pages.
std::uint64_t processSize(const std::filesystem::path& root) {
  auto text = readTextFile(underRoot(root, "/proc/self/statm"));
  if (!text) return 0;
  auto pages = parseNumber(std::string_view(*text).substr(0, text->find(' ')));
  return pages.value_or(0) * std::uint64_t(sysconf(_SC_PAGESIZE));
}

}  // namespace

PhysicalMemory readPhysicalMemory(const std::filesystem::path& root) {
  auto text = readTextFile(underRoot(root, "/proc/meminfo"));
  MemInfo info = text ? parseMemInfo(*text) : MemInfo{};
  PhysicalMemory memory;
  memory.totalPhys = info[kMemTotal];
  memory.availPhys = std::min(availablePhysical(info), memory.totalPhys);
  if (memory.totalPhys > 0)
    memory.memoryLoad = int((memory.totalPhys - memory.availPhys) * 100 / memory.totalPhys);
  memory.totalPageFile = info[kSwapTotal];
  memory.availPageFile = std::min(info[kSwapFree], memory.totalPageFile);
  return memory;
}

AddressSpace readAddressSpace(const std::filesystem::path& root) {
  AddressSpace space;
  space.totalVirtual = userAddressSpace();
  std::uint64_t used = processSize(root);
  space.availVirtual = used < space.totalVirtual ? space.totalVirtual - used : 0;
  return space;
}

}  // namespace tavolin::systeminfo
