#include "script/core/block_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace scrivel {
namespace {

struct Block {
  void* p;
  std::size_t size;
};

// Allocates `count` blocks of each size, fills each with its own byte and checks that no
// block was handed out twice or overlaps another's bytes.
std::vector<Block> AllocateFilled(const std::vector<std::size_t>& sizes, int count) {
  std::vector<Block> blocks;
  for (int i = 0; i < count; ++i) {
    for (std::size_t size : sizes) {
      void* p = TJBlockPool::Allocate(size);
      std::memset(p, static_cast<int>(blocks.size() & 0xff), size);
      blocks.push_back({p, size});
    }
  }
  return blocks;
}

void ExpectIntact(const std::vector<Block>& blocks) {
  std::set<void*> seen;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    EXPECT_TRUE(seen.insert(blocks[i].p).second) << "block handed out twice";
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(blocks[i].p) % TJBlockPool::kGranule, 0u);
    const auto* bytes = static_cast<const unsigned char*>(blocks[i].p);
    for (std::size_t b = 0; b < blocks[i].size; ++b) {
      if (bytes[b] != (i & 0xff)) {
        ADD_FAILURE() << "block " << i << " of " << blocks[i].size << " bytes overwritten at " << b;
        return;
      }
    }
  }
}

void FreeAll(const std::vector<Block>& blocks) {
  for (const Block& b : blocks) TJBlockPool::Free(b.p, b.size);
}

const std::vector<std::size_t> kSizes = {1, 15, 16, 17, 24, 32, 100, 160, 255, 256};

TEST(BlockPool, BlocksOfEverySizeAreDistinctAlignedAndWholeAcrossChunks) {
  // Enough blocks of each size to need several chunks.
  const std::vector<Block> blocks = AllocateFilled(kSizes, 600);
  ExpectIntact(blocks);
  FreeAll(blocks);
}

TEST(BlockPool, AFreedBlockServesTheNextAllocationOfItsSizeOnly) {
  void* small = TJBlockPool::Allocate(40);
  void* large = TJBlockPool::Allocate(200);
  TJBlockPool::Free(small, 40);
  void* other = TJBlockPool::Allocate(200);
  EXPECT_NE(other, small);
  void* again = TJBlockPool::Allocate(33);  // the same 48-byte class as 40
  EXPECT_EQ(again, small);
  for (auto [p, size] : {Block{large, 200}, Block{other, 200}, Block{again, 33}}) TJBlockPool::Free(p, size);
}

TEST(BlockPool, BlocksFreedOnOtherThreadsAndLeftByEndedThreadsAreHandedOutOnce) {
  // A thread allocates, another frees what the first made and ends with free blocks and
  // a half-used chunk; afterwards every block handed out anywhere is still distinct.
  std::vector<Block> made;
  std::thread maker([&] { made = AllocateFilled(kSizes, 300); });
  maker.join();
  ExpectIntact(made);
  std::vector<Block> kept;
  std::thread freer([&] {
    FreeAll(made);
    kept = AllocateFilled(kSizes, 50);
  });
  freer.join();
  std::vector<Block> later = AllocateFilled(kSizes, 700);
  std::vector<Block> all = kept;
  all.insert(all.end(), later.begin(), later.end());
  // Refill the kept blocks' bytes by their new positions before checking.
  for (std::size_t i = 0; i < all.size(); ++i) std::memset(all[i].p, static_cast<int>(i & 0xff), all[i].size);
  ExpectIntact(all);
  FreeAll(all);
}

}  // namespace
}  // namespace scrivel
