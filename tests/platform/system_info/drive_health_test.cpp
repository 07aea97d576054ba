#include "platform/system_info/drive_health.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

#include "platform/system_info/ata_sectors.h"
#include "platform/system_info/disk_devices.h"
#include "platform/system_info/fixture_root.h"

namespace tavolin::systeminfo {
namespace {

// A drive that answers from fixed sectors and refuses what the test names.
struct FakeDrive {
  using Key = std::pair<std::uint8_t, std::uint8_t>;  // command, feature
  std::map<Key, AtaSector> sectors;
  std::set<Key> refused;
  std::vector<Key> received;
  int openDevices = 0;
  int opens = 0;
};

constexpr FakeDrive::Key key(const AtaCommand& c) { return {c.command, c.feature}; }

class FakeDevice final : public AtaDevice {
 public:
  explicit FakeDevice(FakeDrive& drive) : drive_(drive) { ++drive_.openDevices; }
  ~FakeDevice() override { --drive_.openDevices; }

  bool run(const AtaCommand& command) override { return accept(command); }
  bool read(const AtaCommand& command, AtaSector& data) override {
    if (!accept(command)) return false;
    auto it = drive_.sectors.find(key(command));
    if (it == drive_.sectors.end()) return false;
    data = it->second;
    return true;
  }

 private:
  bool accept(const AtaCommand& command) {
    bool smart = command.command == ata::kSmart;
    EXPECT_TRUE(!smart || (command.lbaMid == 0x4F && command.lbaHigh == 0xC2));
    drive_.received.push_back(key(command));
    return !drive_.refused.contains(key(command));
  }
  FakeDrive& drive_;
};

AtaDeviceOpener openerFor(FakeDrive& drive) {
  return [&drive]() -> std::unique_ptr<AtaDevice> {
    ++drive.opens;
    return std::make_unique<FakeDevice>(drive);
  };
}

const FakeDrive::Key kEnable = key(ata::kSmartEnable);
const FakeDrive::Key kIdentify = key(ata::kIdentifyDevice);
const FakeDrive::Key kData = key(ata::kSmartReadData);
const FakeDrive::Key kThresholds = key(ata::kSmartReadThresholds);

FakeDrive healthyDrive() {
  FakeDrive drive;
  drive.sectors[kIdentify] = testing::identifySector({.model = "FAKE", .sectors28 = 3});
  AtaSector values{}, thresholds{};
  testing::putAttribute(values, thresholds, 0, {9, 97, 97, 1, 0});
  drive.sectors[kData] = values;
  drive.sectors[kThresholds] = thresholds;
  return drive;
}

TEST(DriveHealth, IdentityThenAttributesEachOnAFreshlyOpenedDrive) {
  FakeDrive drive = healthyDrive();
  auto identity = readDriveIdentity(openerFor(drive));
  auto attributes = readSmartAttributes(openerFor(drive));
  ASSERT_TRUE(identity);
  EXPECT_EQ(identity->model, "FAKE");
  EXPECT_EQ(identity->sizeBytes, 1536u);
  ASSERT_TRUE(attributes);
  EXPECT_EQ(*attributes, (std::vector<SmartAttribute>{{9, 97, 97, 0, 1}}));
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
  EXPECT_EQ(listDisks(fixtureRoot("desktop")),
            (std::vector<std::string>{"nvme0n1", "nvme2n1", "nvme10n1", "sda", "sdb", "sdz",
                                      "sdaa", "vda"}));
  EXPECT_EQ(diskDeviceNode(fixtureRoot("desktop"), 3), fixtureRoot("desktop") / "dev/sda");
  EXPECT_FALSE(diskDeviceNode(fixtureRoot("desktop"), 8));
  EXPECT_FALSE(diskDeviceNode(fixtureRoot("desktop"), -1));
  EXPECT_TRUE(listDisks(fixtureRoot("no-such-machine")).empty());
}

}  // namespace
}  // namespace tavolin::systeminfo
