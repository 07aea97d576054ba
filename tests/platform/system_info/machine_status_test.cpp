// Memory, network and power readers against fake machines.
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/system_info/fixture_root.h"
#include "platform/system_info/memory_status.h"
#include "platform/system_info/network_counters.h"
#include "platform/system_info/power_status.h"

namespace tavolin::systeminfo {
namespace {

constexpr std::uint64_t KiB = 1024;

TEST(MemoryStatus, ExactByteCountsBeyondThirtyTwoBits) {
  PhysicalMemory laptop = readPhysicalMemory(fixtureRoot("laptop"));
  EXPECT_EQ(laptop.totalPhys, 16303428 * KiB);
  EXPECT_EQ(laptop.availPhys, 4075857 * KiB);
  EXPECT_EQ(laptop.memoryLoad, 75);
  EXPECT_EQ(laptop.totalPageFile, 8388604 * KiB);
  EXPECT_EQ(laptop.availPageFile, 6291452 * KiB);

  AddressSpace space = readAddressSpace(fixtureRoot("laptop"));
  EXPECT_GT(space.totalVirtual, space.availVirtual);
  // The process's size: 262144 pages.
  EXPECT_EQ(space.totalVirtual - space.availVirtual, 262144 * std::uint64_t(sysconf(_SC_PAGESIZE)));
}

TEST(MemoryStatus, OldKernelEstimatesAvailableFromFreeAndCache) {
  PhysicalMemory desktop = readPhysicalMemory(fixtureRoot("desktop"));
  EXPECT_EQ(desktop.totalPhys, std::uint64_t(1) << 32);
  EXPECT_EQ(desktop.availPhys, (1048576 + 524288 + 1048576) * KiB);
  EXPECT_EQ(desktop.memoryLoad, 37);  // 37.5 truncated
  EXPECT_EQ(desktop.totalPageFile, 0u);
  EXPECT_EQ(desktop.availPageFile, 0u);
  AddressSpace space = readAddressSpace(fixtureRoot("desktop"));
  EXPECT_EQ(space.availVirtual, space.totalVirtual);
}

TEST(NetworkCounters, FirstWiredEthernetInterface) {
  struct Case {
    const char* machine;
    std::uint64_t received, sent;
  };
  const Case cases[] = {
      // Wi-Fi, a virtual bridge and a mobile modem come first in index order; the wired
      // port wins.
      {"laptop", 5000000000, 123456789},
      // Only loop-back, wireless and a tunnel.
      {"desktop", 0, 0},
      {"no-such-machine", 0, 0},
  };
  for (const auto& c : cases) {
    InterfaceCounters counters = readEthernetCounters(fixtureRoot(c.machine));
    EXPECT_EQ(counters.receivedBytes, c.received) << c.machine;
    EXPECT_EQ(counters.sentBytes, c.sent) << c.machine;
  }
}

TEST(PowerStatus, CodesPerMachine) {
  struct Case {
    const char* machine;
    int acLine, flag, percent;
    std::int32_t lifeTime, fullLifeTime;
  };
  const Case cases[] = {
      // 30 of 50 Wh at 10 W; the mouse battery at 3 % is not the machine's.
      {"laptop", 0, 0, 60, 3 * 3600, 5 * 3600},
      // Two batteries at 1.2 of 5 Ah together, one absent; no times while on mains.
      {"charging", 1, kBatteryLow | kBatteryCharging, 24, -1, -1},
      // A driver that gives only a percentage and the time left.
      {"handheld", 0, kBatteryLow | kBatteryCritical, 4, 600, -1},
      {"desktop", 255, kNoSystemBattery, 255, -1, -1},
  };
  for (const auto& c : cases) {
    PowerStatus status = readPowerStatus(fixtureRoot(c.machine));
    EXPECT_EQ(status.acLineStatus, c.acLine) << c.machine;
    EXPECT_EQ(status.batteryFlag, c.flag) << c.machine;
    EXPECT_EQ(status.batteryLifePercent, c.percent) << c.machine;
    EXPECT_EQ(status.batteryLifeTime, c.lifeTime) << c.machine;
    EXPECT_EQ(status.batteryFullLifeTime, c.fullLifeTime) << c.machine;
  }
}

}  // namespace
}  // namespace tavolin::systeminfo
