/*
 * Tests reading a drive's identity and SMART attributes from a fake drive, and finding disks under
 * a fixture root. Both read functions take an opener, not a device, so each call opens the drive
 * for itself and has closed it on return. FakeDrive records the commands it receives and counts
 * its devices, and its refused set makes chosen commands fail.
 */
#include "platform/system_info/drive_health.h"

#include <gtest/gtest.h>

#include "platform/system_info/disk_devices.h"
#include "platform/system_info/fake_drive.h"
#include "platform/system_info/fixture_root.h"

namespace tavolin::systeminfo {
namespace {

using testing::FakeDrive;
using testing::healthyDrive;
using testing::kData;
using testing::kEnable;
using testing::kIdentify;
using testing::kThresholds;
using testing::openerFor;

TEST(DriveHealth, IdentityThenAttributesEachOnAFreshlyOpenedDrive) {
  FakeDrive drive = healthyDrive();
  auto identity = readDriveIdentity(openerFor(drive));
  auto attributes = readSmartAttributes(openerFor(drive));
  ASSERT_TRUE(identity);
  EXPECT_EQ(identity->model, "FAKE");
  EXPECT_EQ(identity->sizeBytes, 1536u);
  ASSERT_TRUE(attributes);
  // In order: id 9, value 97, worst 97, threshold 0, raw 1. AttributeEntry in ata_sectors.h has
  // raw before threshold.
  EXPECT_EQ(*attributes, (std::vector<SmartAttribute>{{9, 97, 97, 0, 1}}));
  // The second read repeats enable and identify before it asks for the two tables, so it does not
  // depend on the first.
  EXPECT_EQ(drive.received, (std::vector<FakeDrive::Key>{kEnable, kIdentify, kEnable,
                                                         kIdentify, kData, kThresholds}));
  EXPECT_EQ(drive.opens, 2);
  EXPECT_EQ(drive.openDevices, 0);
}

TEST(DriveHealth, RefusalsGiveNothing) {
  struct Case {
    const char* name;
    std::set<FakeDrive::Key> refused;
    bool identity, attributes;
  };
  // A refused enable is tolerated, but both reads need identify. The attributes need both tables,
  // and losing either one loses the whole list.
  const Case cases[] = {
      {"enable refused", {kEnable}, true, true},
      {"identify refused", {kIdentify}, false, false},
      {"values refused", {kData}, true, false},
      {"thresholds refused", {kThresholds}, true, false},
  };
  for (const auto& c : cases) {
    FakeDrive drive = healthyDrive();
    drive.refused = c.refused;
    EXPECT_EQ(readDriveIdentity(openerFor(drive)).has_value(), c.identity) << c.name;
    EXPECT_EQ(readSmartAttributes(openerFor(drive)).has_value(), c.attributes) << c.name;
    EXPECT_EQ(drive.openDevices, 0) << c.name;
  }
}

TEST(DriveHealth, UnopenableDriveGivesNothing) {
  AtaDeviceOpener none = [] { return std::unique_ptr<AtaDevice>(); };
  EXPECT_FALSE(readDriveIdentity(none));
  EXPECT_FALSE(readSmartAttributes(none));
  EXPECT_FALSE(readDriveIdentity(diskOpener(0, fixtureRoot("no-such-machine"))));
  // The fixture's device nodes do not exist.
  EXPECT_FALSE(readDriveIdentity(diskOpener(0, fixtureRoot("desktop"))));
}

TEST(DiskDevices, HardwareDisksInFamilyAndNumberOrder) {
  // Families come in the order nvme, sd, vd. Within one, plain text order would be wrong: nvme10n1
  // follows nvme2n1, and sdaa follows sdz.
  EXPECT_EQ(listDisks(fixtureRoot("desktop")),
            (std::vector<std::string>{"nvme0n1", "nvme2n1", "nvme10n1", "sda", "sdb", "sdz",
                                      "sdaa", "vda"}));
  // The index counts from 0 through that list, so 3 is sda, after three nvme disks. With eight
  // entries, 8 is the first index out of range.
  EXPECT_EQ(diskDeviceNode(fixtureRoot("desktop"), 3), fixtureRoot("desktop") / "dev/sda");
  EXPECT_FALSE(diskDeviceNode(fixtureRoot("desktop"), 8));
  EXPECT_FALSE(diskDeviceNode(fixtureRoot("desktop"), -1));
  EXPECT_TRUE(listDisks(fixtureRoot("no-such-machine")).empty());
}

}  // namespace
}  // namespace tavolin::systeminfo
