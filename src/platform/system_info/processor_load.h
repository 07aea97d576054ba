#pragma once
// Processor load over the interval between two reads, from the kernel's cumulative
// processor time counters.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace tavolin::systeminfo {

// Cumulative time of all processors together, in the kernel's clock ticks.
struct ProcessorTimes {
  std::uint64_t idle = 0;   // idle plus waiting for I/O
  std::uint64_t total = 0;  // every state; guest time is already part of user time
};

// The aggregate "cpu" line of stat text; nothing when it is missing or malformed.
std::optional<ProcessorTimes> parseProcessorTimes(std::string_view statText);
std::optional<ProcessorTimes> readProcessorTimes(const std::filesystem::path& root);

// Each sampler measures between its own consecutive reads, so two readers polling at
// different rates each get the load over their own interval.
class ProcessorLoadSampler {
 public:
  explicit ProcessorLoadSampler(std::filesystem::path root = "/");

  // Percent busy (0 to 100) since the previous read; 0 at the first read.
  int read();
  // The same step for counters obtained elsewhere: unreadable counters give 0 and keep
  // the previous sample.
  int sample(const std::optional<ProcessorTimes>& now);

 private:
  std::filesystem::path root_;
  std::optional<ProcessorTimes> previous_;
};

}  // namespace tavolin::systeminfo
