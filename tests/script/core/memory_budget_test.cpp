#include "script/core/memory_budget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "script/core/byte_string.h"
#include "script/core/error_names.h"
#include "script/core/exceptions.h"

namespace scrivel {
namespace {

// Short texts of every small size class, made and dropped as a line-reading loop does.
std::vector<TJString> shortTexts(std::size_t count) {
  std::vector<TJString> texts;
  for (std::size_t n = 0; n < count; ++n) texts.emplace_back(std::string(1 + n % 300, 'x'));
  return texts;
}

TEST(MemoryBudget, RecycledBlocksCountAsGivenBackAndStillMeetTheLimit) {
  const std::size_t before = TJMemoryBudget::Used();
  shortTexts(2000);
  EXPECT_EQ(TJMemoryBudget::Used(), before);

  // Freed blocks of this size wait in the cache, yet making the texts again is refused
  // at the same count as with none kept.
  const auto countUntilRefused = [&] {
    TJMemoryBudget::Scope limit(before + 4096);
    std::vector<TJString> kept;
    try {
      for (;;) kept.emplace_back(std::string(40, 'y'));
    } catch (const EJThrow& e) {
      EXPECT_EQ(e.ErrorName(), errors::kOutOfMemory);
    }
    return kept.size();
  };
  const std::size_t first = countUntilRefused();
  EXPECT_GT(first, 0u);
  // Each takes at least its 40 bytes and the NUL: a kept block handed out uncounted shows.
  EXPECT_LE(first * 41, 4096u);
  EXPECT_EQ(countUntilRefused(), first);
  EXPECT_EQ(TJMemoryBudget::Used(), before);
}

TEST(MemoryBudget, TextsCrossThreadsAndEndingThreadsGiveTheirBlocksBack) {
  std::vector<TJString> handedOver;
  for (int round = 0; round < 4; ++round) {
    std::thread worker([&] {
      shortTexts(1000);
      handedOver = shortTexts(500);
    });
    worker.join();
    // Dropped here, on another thread than the one that made them.
    handedOver = shortTexts(10);
  }
  EXPECT_EQ(handedOver[9].Size(), 10u);
}

// Blocks of every kind of storage (pooled, from malloc, mapped on their own), each filled
// to its last byte while all are alive, then given back in another order than taken.
TEST(MemoryBudget, BlocksOfEverySizeHoldTheirBytesAndAreGivenBack) {
  const std::size_t before = TJMemoryBudget::Used();
  std::vector<std::pair<char*, std::size_t>> blocks;
  for (std::size_t size : {8u, 256u, 257u, 4096u, 256u * 1024 - 1, 256u * 1024, 256u * 1024 + 1, 3u << 20}) {
    auto* p = static_cast<char*>(TJMemoryBudget::Allocate(size));
    std::fill(p, p + size, static_cast<char>(size & 0x7f));
    blocks.emplace_back(p, size);
  }
  EXPECT_GE(TJMemoryBudget::Used() - before, std::size_t{3} << 20);
  for (auto& [p, size] : blocks) {
    EXPECT_EQ(p[0], static_cast<char>(size & 0x7f));
    EXPECT_EQ(p[size - 1], static_cast<char>(size & 0x7f));
  }
  for (std::size_t i = 0; i < blocks.size(); i += 2) TJMemoryBudget::Free(blocks[i].first, blocks[i].second);
  for (std::size_t i = 1; i < blocks.size(); i += 2) TJMemoryBudget::Free(blocks[i].first, blocks[i].second);
  EXPECT_EQ(TJMemoryBudget::Used(), before);
}

}  // namespace
}  // namespace scrivel
