/*
 * Collects the entries of /sys/class/power_supply into one accumulator and derives the power
 * status from it. Each entry is added as a line or a battery according to its type file, and other
 * types are ignored. The derived values build on each other: the flags use the percentage, and
 * both times depend on the line status, so they are asked for only after the last entry is in.
 */
#include "platform/system_info/power_status.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "platform/system_info/system_file.h"

namespace tavolin::systeminfo {
namespace {

// Some drivers report the drain as a negative current; only its size matters here.
std::optional<std::uint64_t> readMagnitude(const std::filesystem::path& file) {
  auto text = readTrimmedLine(file);
  if (!text) return std::nullopt;
  std::string_view digits = *text;
  if (!digits.empty() && digits.front() == '-') digits.remove_prefix(1);
  return parseNumber(digits);
}

// Charge in one unit pair: energy (µWh, drain in µW) or charge (µAh, drain in µA).
struct Charge {
  std::uint64_t now = 0;
  std::uint64_t full = 0;
  std::uint64_t drain = 0;
};

// Both the present and the full level must be readable, otherwise the caller tries the other unit
// pair. A missing drain becomes 0, which later means no time can be computed from it.
std::optional<Charge> readCharge(const std::filesystem::path& dir, const char* level,
                                 const char* drain) {
  auto now = readMagnitude(dir / (std::string(level) + "_now"));
  auto full = readMagnitude(dir / (std::string(level) + "_full"));
  if (!now || !full) return std::nullopt;
  return Charge{*now, *full, readMagnitude(dir / drain).value_or(0)};
}

struct PowerSupplies {
  bool anyLine = false;
  bool lineOnline = false;
  int batteries = 0;
  bool charging = false;
  bool discharging = false;
  Charge charge;
  std::optional<std::uint64_t> capacity;  // percent, for drivers that give nothing else
  std::optional<std::uint64_t> secondsToEmpty;

  void addLine(const std::filesystem::path& dir) {
    anyLine = true;
    lineOnline = lineOnline || readNumber(dir / "online").value_or(0) != 0;
  }

  void addBattery(const std::filesystem::path& dir) {
    // A battery with this scope powers a peripheral, so it must not touch the totals or the count.
    if (readTrimmedLine(dir / "scope") == "Device") return;
    // Drivers without a present file are taken to have the battery in place.
    if (readNumber(dir / "present").value_or(1) == 0) return;
    ++batteries;
    auto status = readTrimmedLine(dir / "status").value_or("");
    charging = charging || status == "Charging";
    discharging = discharging || status == "Discharging";
    auto level = readCharge(dir, "energy", "power_now");
    if (!level) level = readCharge(dir, "charge", "current_now");
    if (level) {
      charge.now += level->now;
      charge.full += level->full;
      charge.drain += level->drain;
    }
    // Percentages and times cannot be summed like charges, so the first battery that reports one
    // supplies it.
    if (!capacity) capacity = readNumber(dir / "capacity");
    if (!secondsToEmpty) secondsToEmpty = readNumber(dir / "time_to_empty_now");
  }

  // A listed supply decides alone. Without one the batteries are evidence: discharging means off
  // line, while charging, or a known full level without discharging, means on line.
  int acLineStatus() const {
    if (anyLine) return lineOnline ? 1 : 0;
    if (discharging) return 0;
    if (batteries > 0 && (charging || charge.full > 0)) return 1;
    return 255;
  }

  std::optional<int> percent() const {
    // Adding half the divisor rounds to nearest: 2 of 3 gives (200 + 1) / 3 = 67. The cap covers
    // batteries that report more than their full level.
    if (charge.full > 0)
      return int(std::min<std::uint64_t>(100, (charge.now * 100 + charge.full / 2) / charge.full));
    if (capacity) return int(std::min<std::uint64_t>(100, *capacity));
    return std::nullopt;
  }

  int batteryFlag() const {
    if (batteries == 0) return kNoSystemBattery;
    auto level = percent();
    if (!level) return kBatteryUnknown;
    // From 33 to 66 percent no level bit is set, so 50 percent without charging gives 0; 3 percent
    // while charging gives 2 + 4 + 8 = 14.
    int flags = 0;
    if (*level > 66) flags |= kBatteryHigh;
    if (*level < 33) flags |= kBatteryLow;
    if (*level < 5) flags |= kBatteryCritical;
    if (charging) flags |= kBatteryCharging;
    return flags;
  }

  bool runningOnBattery() const { return batteries > 0 && acLineStatus() == 0; }

  // The drain is per hour, hence 3600: 50000000 µWh at 10000000 µW last 18000 seconds. Callers
  // rule out a zero drain first.
  static std::int32_t seconds(std::uint64_t amount, std::uint64_t drain) {
    double value = std::floor(double(amount) * 3600.0 / double(drain));
    return std::int32_t(std::min<double>(value, std::numeric_limits<std::int32_t>::max()));
  }

  std::int32_t lifeTime() const {
    if (!runningOnBattery()) return -1;
    // A time computed from the summed charge is preferred over the driver's own estimate, which
    // comes from one battery.
    if (charge.drain > 0) return seconds(charge.now, charge.drain);
    if (secondsToEmpty)
      return std::int32_t(std::min<std::uint64_t>(*secondsToEmpty, INT32_MAX));
    return -1;
  }

  std::int32_t fullLifeTime() const {
    if (!runningOnBattery() || charge.drain == 0 || charge.full == 0) return -1;
    return seconds(charge.full, charge.drain);
  }
};

}  // namespace

PowerStatus readPowerStatus(const std::filesystem::path& root) {
  PowerSupplies supplies;
  for (const auto& dir : listDirectory(underRoot(root, "/sys/class/power_supply"))) {
    auto type = readTrimmedLine(dir / "type").value_or("");
    if (type == "Mains" || type == "USB")
      supplies.addLine(dir);
    else if (type == "Battery")
      supplies.addBattery(dir);
  }
  PowerStatus status;
  status.acLineStatus = supplies.acLineStatus();
  status.batteryFlag = supplies.batteryFlag();
  status.batteryLifePercent = supplies.percent().value_or(255);
  status.batteryLifeTime = supplies.lifeTime();
  status.batteryFullLifeTime = supplies.fullLifeTime();
  return status;
}

}  // namespace tavolin::systeminfo
