/*
 * Checks the two halves of the load figure: reading idle and total ticks from the aggregate cpu
 * line, and turning two successive samples into a busy percentage. Parsing is tried on fixture
 * trees and literal text. The sampler gets ready-made {idle, total} pairs through sample, so its
 * results do not depend on the machine.
 */
#include "platform/system_info/processor_load.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/system_info/fixture_root.h"

namespace tavolin::systeminfo {
namespace {

TEST(ProcessorTimes, AddsUpTheAggregateLine) {
  auto laptop = readProcessorTimes(fixtureRoot("laptop"));
  ASSERT_TRUE(laptop);
  EXPECT_EQ(laptop->idle, 46828483u + 16683u);  // idle and I/O wait
  EXPECT_EQ(laptop->total, 60377929u);          // guest columns not counted twice

  // Four columns are enough: idle is the fourth, and 1 + 2 + 3 + 4 gives the total of 10.
  auto oldKernel = parseProcessorTimes("cpu  1 2 3 4\n");
  ASSERT_TRUE(oldKernel);
  EXPECT_EQ(oldKernel->idle, 4u);
  EXPECT_EQ(oldKernel->total, 10u);
}

TEST(ProcessorTimes, MissingOrShortAggregateLineGivesNothing) {
  EXPECT_FALSE(readProcessorTimes(fixtureRoot("desktop")));  // only per-processor lines
  EXPECT_FALSE(readProcessorTimes(fixtureRoot("no-such-machine")));
  EXPECT_FALSE(parseProcessorTimes("cpu  1 2 3\n"));
}

using Sample = std::optional<ProcessorTimes>;

TEST(ProcessorLoadSampler, LoadOverTheIntervalBetweenReads) {
  struct Case {
    const char* name;
    std::vector<Sample> samples;
    std::vector<int> loads;
  };
  // Load is the part of the elapsed total that was not idle: 75 idle of 100 gives 25, and 333 of
  // 1000 gives 66 from 66.7. Impossible idle steps are held within 0 to 100.
  const Case cases[] = {
      {"first read", {ProcessorTimes{100, 1000}}, {0}},
      {"quarter busy", {ProcessorTimes{100, 1000}, ProcessorTimes{175, 1100}}, {0, 25}},
      {"truncates", {ProcessorTimes{0, 0}, ProcessorTimes{333, 1000}}, {0, 66}},
      {"failed read keeps the previous sample",
       {ProcessorTimes{100, 1000}, std::nullopt, ProcessorTimes{150, 1100}},
       {0, 0, 50}},
      {"failed first read", {std::nullopt, ProcessorTimes{100, 1000}}, {0, 0}},
      {"no time passed", {ProcessorTimes{100, 1000}, ProcessorTimes{100, 1000}}, {0, 0}},
      {"idle stepping back", {ProcessorTimes{500, 1000}, ProcessorTimes{400, 1100}}, {0, 100}},
      {"idle beyond elapsed", {ProcessorTimes{100, 1000}, ProcessorTimes{300, 1100}}, {0, 0}},
  };
  for (const auto& c : cases) {
    ProcessorLoadSampler sampler(fixtureRoot("no-such-machine"));
    std::vector<int> loads;
    for (const auto& s : c.samples) loads.push_back(sampler.sample(s));
    EXPECT_EQ(loads, c.loads) << c.name;
  }
}

TEST(ProcessorLoadSampler, EachSamplerMeasuresItsOwnInterval) {
  ProcessorLoadSampler often, seldom;
  often.sample(ProcessorTimes{0, 0});
  seldom.sample(ProcessorTimes{0, 0});
  often.sample(ProcessorTimes{0, 100});  // fully busy
  // Since its last sample this one saw 100 idle of 100, while seldom still counts from {0, 0}: 100
  // idle of 200.
  EXPECT_EQ(often.sample(ProcessorTimes{100, 200}), 0);
  EXPECT_EQ(seldom.sample(ProcessorTimes{100, 200}), 50);
}

}  // namespace
}  // namespace tavolin::systeminfo
