#include "platform/system_info/network_counters.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>

#include "platform/system_info/system_file.h"

namespace tavolin::systeminfo {
namespace {

// Loop-back has a type of its own (772), so the Ethernet type alone excludes it.
constexpr std::uint64_t kEthernetType = 1;  // ARPHRD_ETHER

struct Candidate {
  bool virtualDevice = true;
  std::uint64_t index = 0;
  std::filesystem::path dir;

  bool before(const Candidate& other) const {
    return std::tie(virtualDevice, index) < std::tie(other.virtualDevice, other.index);
  }
};

// The value of one "KEY=value" line of a uevent file.
std::optional<std::string_view> ueventValue(std::string_view uevent, std::string_view key) {
  std::size_t at = 0;
  while (at < uevent.size()) {
    std::size_t end = std::min(uevent.find('\n', at), uevent.size());
    std::string_view line = uevent.substr(at, end - at);
    if (line.size() > key.size() && line.starts_with(key) && line[key.size()] == '=')
      return line.substr(key.size() + 1);
    at = end + 1;
  }
  return std::nullopt;
}

bool hasDevice(const std::filesystem::path& dir) {
  std::error_code error;
  return std::filesystem::exists(dir / "device", error);
}

// Kernel files are cheap but not free: an interface that cannot beat `best` costs one look.
std::optional<Candidate> betterCandidate(const std::filesystem::path& dir,
                                         const std::optional<Candidate>& best) {
  Candidate candidate;
  candidate.virtualDevice = !hasDevice(dir);
  if (best && candidate.virtualDevice && !best->virtualDevice) return std::nullopt;
  if (readNumber(dir / "type") != kEthernetType) return std::nullopt;
  std::string uevent = readAttribute(dir / "uevent").value_or("");
  // Radio links (Wi-Fi, mobile broadband) may present themselves as Ethernet.
  auto kind = ueventValue(uevent, "DEVTYPE");
  if (kind == "wlan" || kind == "wwan") return std::nullopt;
  auto index = ueventValue(uevent, "IFINDEX");
  candidate.index = (index ? parseNumber(*index) : std::nullopt).value_or(UINT64_MAX);
  candidate.dir = dir;
  if (best && !candidate.before(*best)) return std::nullopt;
  return candidate;
}

}  // namespace

InterfaceCounters readEthernetCounters(const std::filesystem::path& root) {
  std::optional<Candidate> best;
  for (const auto& dir : listDirectory(underRoot(root, "/sys/class/net"))) {
    if (auto candidate = betterCandidate(dir, best)) best = std::move(candidate);
  }
  if (!best) return {};
  InterfaceCounters counters;
  counters.receivedBytes = readNumber(best->dir / "statistics/rx_bytes").value_or(0);
  counters.sentBytes = readNumber(best->dir / "statistics/tx_bytes").value_or(0);
  return counters;
}

}  // namespace tavolin::systeminfo
