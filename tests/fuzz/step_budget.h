#pragma once
// How far run_fuzzer (and the corpus replay) lets a script run. Short programs get more
// statements: a loop of a few statements must reach data 100 000 levels deep, which only
// fails when it is released or printed. Script data is held to 256 MiB.

#include <algorithm>
#include <cstddef>

namespace scrivel::fuzz {

inline constexpr std::size_t kMemoryLimit = std::size_t(256) << 20;

inline int StepBudget(std::size_t sourceBytes) {
  constexpr std::size_t kFewSteps = 5000, kManySteps = 400000, kStepBytes = 16000000;
  return static_cast<int>(std::clamp(kStepBytes / (sourceBytes + 1), kFewSteps, kManySteps));
}

}  // namespace scrivel::fuzz
