#include "platform/system_info/processor_load.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <utility>

#include "platform/system_info/system_file.h"

namespace tavolin::systeminfo {
namespace {

// Columns of a cpu line: user nice system idle iowait irq softirq steal guest guest_nice.
constexpr std::size_t kIdle = 3;
constexpr std::size_t kIoWait = 4;
constexpr std::size_t kCountedColumns = 8;  // guest columns are included in user already
constexpr std::size_t kRequiredColumns = 4;

}  // namespace

std::optional<ProcessorTimes> parseProcessorTimes(std::string_view statText) {
  std::istringstream lines{std::string(statText)};
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string label;
    fields >> label;
    if (label != "cpu") continue;
    std::array<std::uint64_t, kCountedColumns> columns{};
    std::size_t count = 0;
    while (count < kCountedColumns && fields >> columns[count]) ++count;
    if (count < kRequiredColumns) return std::nullopt;
    ProcessorTimes times;
    times.idle = columns[kIdle] + columns[kIoWait];
    for (std::size_t i = 0; i < count; ++i) times.total += columns[i];
    return times;
  }
  return std::nullopt;
}

std::optional<ProcessorTimes> readProcessorTimes(const std::filesystem::path& root) {
  auto text = readTextFile(underRoot(root, "/proc/stat"));
  if (!text) return std::nullopt;
  return parseProcessorTimes(*text);
}

ProcessorLoadSampler::ProcessorLoadSampler(std::filesystem::path root) : root_(std::move(root)) {}

int ProcessorLoadSampler::read() { return sample(readProcessorTimes(root_)); }

int ProcessorLoadSampler::sample(const std::optional<ProcessorTimes>& now) {
  if (!now) return 0;
  std::optional<ProcessorTimes> previous = std::exchange(previous_, now);
  if (!previous) return 0;
  // The I/O-wait counter may step backwards on some kernels; clamping keeps such an
  // interval inside 0..100 instead of wrapping around.
  double elapsed = double(now->total) - double(previous->total);
  if (elapsed <= 0) return 0;
  double idle = double(now->idle) - double(previous->idle);
  double load = std::trunc(100.0 - idle / elapsed * 100.0);
  return int(std::clamp(load, 0.0, 100.0));
}

}  // namespace tavolin::systeminfo
