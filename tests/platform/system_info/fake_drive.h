/*
 * Tests fill a FakeDrive, hand openerFor(drive) to the code under test and afterwards look at the
 * same drive. Each open creates a FakeDevice that only refers to the drive, so the record outlives
 * the device. Both run and read pass through accept, and only read looks up a sector. The drive
 * must outlive its opener and devices.
 */
#pragma once
// A drive for the health passes: answers from fixed sectors, refuses what a test names and
// counts how often it is opened and whether every opened device was closed again.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "platform/system_info/ata_device.h"
#include "platform/system_info/ata_sectors.h"

namespace tavolin::systeminfo::testing {

struct FakeDrive {
  using Key = std::pair<std::uint8_t, std::uint8_t>;  // command, feature
  std::map<Key, AtaSector> sectors;
  std::set<Key> refused;
  std::vector<Key> received;
  int openDevices = 0;
  int opens = 0;
};

// The LBA registers are left out, so commands that differ only there share one sector and one
// refusal.
inline constexpr FakeDrive::Key commandKey(const AtaCommand& c) { return {c.command, c.feature}; }

class FakeDevice final : public AtaDevice {
 public:
  explicit FakeDevice(FakeDrive& drive) : drive_(drive) { ++drive_.openDevices; }
  ~FakeDevice() override { --drive_.openDevices; }

  bool run(const AtaCommand& command) override { return accept(command); }
  bool read(const AtaCommand& command, AtaSector& data) override {
    // Refused command or no stored sector: either way the caller's data stays as it was.
    if (!accept(command)) return false;
    auto it = drive_.sectors.find(commandKey(command));
    if (it == drive_.sectors.end()) return false;
    data = it->second;
    return true;
  }

 private:
  bool accept(const AtaCommand& command) {
    bool smart = command.command == ata::kSmart;
    // ATA defines these two LBA values as the signature of SMART commands; other commands pass
    // unchecked.
    EXPECT_TRUE(!smart || (command.lbaMid == 0x4F && command.lbaHigh == 0xC2));
    // Recorded before the refusal is decided, so received lists refused attempts too.
    drive_.received.push_back(commandKey(command));
    return !drive_.refused.contains(commandKey(command));
  }
  FakeDrive& drive_;
};

inline AtaDeviceOpener openerFor(FakeDrive& drive) {
  return [&drive]() -> std::unique_ptr<AtaDevice> {
    ++drive.opens;
    return std::make_unique<FakeDevice>(drive);
  };
}

inline const FakeDrive::Key kEnable = commandKey(ata::kSmartEnable);
inline const FakeDrive::Key kIdentify = commandKey(ata::kIdentifyDevice);
inline const FakeDrive::Key kData = commandKey(ata::kSmartReadData);
inline const FakeDrive::Key kThresholds = commandKey(ata::kSmartReadThresholds);

// Identifies as "FAKE" of 3 sectors; one attribute (9, value 97, raw 1).
inline FakeDrive healthyDrive() {
  FakeDrive drive;
  drive.sectors[kIdentify] = identifySector({.model = "FAKE", .sectors28 = 3});
  AtaSector values{}, thresholds{};
  putAttribute(values, thresholds, 0, {9, 97, 97, 1, 0});
  drive.sectors[kData] = values;
  drive.sectors[kThresholds] = thresholds;
  return drive;
}

}  // namespace tavolin::systeminfo::testing
