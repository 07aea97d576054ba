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

// Kernel files are cheap but not free: the checks run from the one that rules out most.
std::optional<Candidate> ethernetCandidate(const std::filesystem::path& dir) {
  if (readNumber(dir / "type") != kEthernetType) return std::nullopt;
  std::string uevent = readAttribute(dir / "uevent").value_or("");
  if (ueventValue(uevent, "DEVTYPE") == "wlan") return std::nullopt;
  Candidate candidate;
  std::error_code error;
  candidate.virtualDevice = !std::filesystem::exists(dir / "device", error);
  auto index = ueventValue(uevent, "IFINDEX");
  candidate.index = (index ? parseNumber(*index) : std::nullopt).value_or(UINT64_MAX);
  candidate.dir = dir;
  return candidate;
}

}  // namespace

InterfaceCounters readEthernetCounters(const std::filesystem::path& root) {
  std::optional<Candidate> best;
  for (const auto& dir : listDirectory(underRoot(root, "/sys/class/net"))) {
    auto candidate = ethernetCandidate(dir);
    if (candidate && (!best || candidate->before(*best))) best = std::move(candidate);
  }
  if (!best) return {};
  InterfaceCounters counters;
  counters.receivedBytes = readNumber(best->dir / "statistics/rx_bytes").value_or(0);
  counters.sentBytes = readNumber(best->dir / "statistics/tx_bytes").value_or(0);
  return counters;
}

}  // namespace tavolin::systeminfo
