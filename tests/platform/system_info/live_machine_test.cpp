// The readers on this machine: they must return, whatever the machine has.
#include <gtest/gtest.h>

#include "platform/system_info/drive_health.h"
#include "platform/system_info/memory_status.h"
#include "platform/system_info/network_counters.h"
#include "platform/system_info/power_status.h"
#include "platform/system_info/processor_load.h"
#include "platform/system_info/screen_size.h"
#include "support/qt_app.h"

namespace tavolin::systeminfo {
namespace {

TEST(LiveMachine, ReadersReturnPlausibleValues) {
  ProcessorLoadSampler sampler;
  EXPECT_EQ(sampler.read(), 0);
  int load = sampler.read();
  EXPECT_GE(load, 0);
  EXPECT_LE(load, 100);

  PhysicalMemory memory = readPhysicalMemory();
  EXPECT_GT(readAddressSpace().totalVirtual, 0u);
  EXPECT_GT(memory.totalPhys, 0u);
  EXPECT_LE(memory.availPhys, memory.totalPhys);
  EXPECT_LE(memory.memoryLoad, 100);

  readEthernetCounters();
  PowerStatus power = readPowerStatus();
  EXPECT_TRUE(power.batteryLifePercent <= 100 || power.batteryLifePercent == 255);

  // Usually refused for want of the raw-I/O capability; either way it answers.
  if (auto identity = readDriveIdentity(diskOpener(0))) {
    EXPECT_GT(identity->sizeBytes, 0u);
  }
}

TEST(LiveMachine, ScreenSizeThroughTheGuiApplication) {
  tavolin::testing::EnsureQtApp();
  ScreenSize size = primaryScreenSize();
  EXPECT_GT(size.width, 0);
  EXPECT_GT(size.height, 0);
}

}  // namespace
}  // namespace tavolin::systeminfo
