#include "platform/system_info/network_counters.h"

#include <optional>
#include <system_error>
#include <tuple>

#include "platform/system_info/system_file.h"

namespace tavolin::systeminfo {
namespace {

constexpr std::uint64_t kEthernetType = 1;  // ARPHRD_ETHER
constexpr std::uint64_t kLoopbackFlag = 0x8;  // IFF_LOOPBACK

struct Candidate {
  bool virtualDevice = true;
  std::uint64_t index = 0;
  std::filesystem::path dir;

  bool before(const Candidate& other) const {
    return std::tie(virtualDevice, index) < std::tie(other.virtualDevice, other.index);
  }
};

std::optional<Candidate> ethernetCandidate(const std::filesystem::path& dir) {
  std::error_code error;
  if (readNumber(dir / "type") != kEthernetType) return std::nullopt;
  if (readNumber(dir / "flags").value_or(0) & kLoopbackFlag) return std::nullopt;
  if (std::filesystem::exists(dir / "wireless", error) ||
      std::filesystem::exists(dir / "phy80211", error))
    return std::nullopt;
  Candidate candidate;
  candidate.virtualDevice = !std::filesystem::exists(dir / "device", error);
  candidate.index = readNumber(dir / "ifindex").value_or(UINT64_MAX);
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
