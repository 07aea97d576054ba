#pragma once
// Traffic counters of the machine's first wired Ethernet interface.

#include <cstdint>
#include <filesystem>

namespace tavolin::systeminfo {

struct InterfaceCounters {
  std::uint64_t receivedBytes = 0;
  std::uint64_t sentBytes = 0;
};

// Candidates are the Ethernet-type interfaces that are neither loopback nor radio links;
// one backed by a hardware device wins over virtual ones (bridges, tunnels, veth), and
// interface-index order decides among equals. No candidate gives zeros.
InterfaceCounters readEthernetCounters(const std::filesystem::path& root = "/");

}  // namespace tavolin::systeminfo
