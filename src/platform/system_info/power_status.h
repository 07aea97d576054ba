#pragma once
// Mains and battery state in the codes scripts know: 255 (or -1 for times) where the
// machine does not tell.

#include <cstdint>
#include <filesystem>

namespace tavolin::systeminfo {

enum BatteryFlag : int {
  kBatteryHigh = 1,       // more than 66 percent
  kBatteryLow = 2,        // less than 33 percent
  kBatteryCritical = 4,   // less than 5 percent (together with low)
  kBatteryCharging = 8,
  kNoSystemBattery = 128,
  kBatteryUnknown = 255,
};

struct PowerStatus {
  int acLineStatus = 255;  // 0 off line, 1 on line, 255 unknown
  int batteryFlag = kBatteryUnknown;
  int batteryLifePercent = 255;
  std::int32_t batteryLifeTime = -1;      // seconds left, only while discharging
  std::int32_t batteryFullLifeTime = -1;  // seconds a full charge lasts at the present drain
};

// Sums the machine's own batteries (a mouse or headset battery does not count).
PowerStatus readPowerStatus(const std::filesystem::path& root = "/");

}  // namespace tavolin::systeminfo
