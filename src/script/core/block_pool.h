#pragma once
// TJBlockPool: the allocator of the engine's small blocks (objects, member entries, short
// texts). Blocks come in sizes of 8-byte steps up to kLargest; each size has a free list
// per thread, refilled from 64 KB chunks, so that making and dropping an object costs a
// few instructions instead of a trip through malloc and its per-block header. A block may
// be freed on another thread than the one that allocated it. Chunks are never given back:
// a freed block waits for the next block of its size (a thread that ends hands its free
// blocks on to the others).

#include <cstddef>

namespace scrivel {

class TJBlockPool {
 public:
  static constexpr std::size_t kGranule = 8;
  static constexpr std::size_t kLargest = 256;

  static bool Pooled(std::size_t bytes) noexcept { return bytes != 0 && bytes <= kLargest; }
  // A block of at least `bytes` (Pooled(bytes)); std::bad_alloc when no chunk can be had.
  static void* Allocate(std::size_t bytes);
  // `bytes` is the size it was allocated with.
  static void Free(void* block, std::size_t bytes) noexcept;
};

}  // namespace scrivel
