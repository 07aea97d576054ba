#include "platform/system_info/memory_status.h"

#include <algorithm>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <sys/resource.h>

#include "platform/system_info/system_file.h"

namespace tavolin::systeminfo {
namespace {

using Fields = std::map<std::string, std::uint64_t, std::less<>>;

// "Name:   value kB" lines; values in kB are turned into bytes.
Fields parseFields(const std::string& text) {
  Fields fields;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::istringstream rest(line.substr(colon + 1));
    std::uint64_t value = 0;
    std::string unit;
    if (!(rest >> value)) continue;
    rest >> unit;
    fields[line.substr(0, colon)] = unit == "kB" ? value * 1024 : value;
  }
  return fields;
}

Fields readFields(const std::filesystem::path& file) {
  auto text = readTextFile(file);
  return text ? parseFields(*text) : Fields{};
}

std::uint64_t field(const Fields& fields, std::string_view name) {
  auto it = fields.find(name);
  return it == fields.end() ? 0 : it->second;
}

// Kernels before 3.14 do not estimate available memory; free memory plus the page cache
// is the usual approximation there.
std::uint64_t availablePhysical(const Fields& meminfo) {
  if (meminfo.contains("MemAvailable")) return field(meminfo, "MemAvailable");
  return field(meminfo, "MemFree") + field(meminfo, "Buffers") + field(meminfo, "Cached");
}

// The user part of the address space: the process's limit when one is set, otherwise
// the 128 TiB of the common 64-bit layouts (3 GiB on 32-bit systems).
std::uint64_t userAddressSpace() {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    return limit.rlim_cur;
  return sizeof(void*) == 8 ? std::uint64_t(1) << 47 : std::uint64_t(3) << 30;
}

}  // namespace

MemoryStatus readMemoryStatus(const std::filesystem::path& root) {
  Fields meminfo = readFields(underRoot(root, "/proc/meminfo"));
  Fields process = readFields(underRoot(root, "/proc/self/status"));
  MemoryStatus status;
  status.totalPhys = field(meminfo, "MemTotal");
  status.availPhys = std::min(availablePhysical(meminfo), status.totalPhys);
  if (status.totalPhys > 0)
    status.memoryLoad = int((status.totalPhys - status.availPhys) * 100 / status.totalPhys);
  status.totalPageFile = field(meminfo, "SwapTotal");
  status.availPageFile = std::min(field(meminfo, "SwapFree"), status.totalPageFile);
  status.totalVirtual = userAddressSpace();
  std::uint64_t used = field(process, "VmSize");
  status.availVirtual = used < status.totalVirtual ? status.totalVirtual - used : 0;
  return status;
}

}  // namespace tavolin::systeminfo
