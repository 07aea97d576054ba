#include "script/core/block_pool.h"

#include <mutex>
#include <new>
#include <vector>

namespace scrivel {

namespace {

constexpr std::size_t kClasses = TJBlockPool::kLargest / TJBlockPool::kGranule;
constexpr std::size_t kChunkBytes = 64 * 1024;

struct FreeBlock {
  FreeBlock* next;
};

std::size_t ClassOf(std::size_t bytes) noexcept { return (bytes - 1) / TJBlockPool::kGranule; }
std::size_t BlockSize(std::size_t cls) noexcept { return (cls + 1) * TJBlockPool::kGranule; }

// The unused end of a chunk that one size carves from.
struct Span {
  char* cursor = nullptr;
  char* end = nullptr;
};

// What all threads share: the chunks (kept reachable for the process lifetime), and the
// free blocks and unused chunk ends of threads that ended.
struct Shared {
  std::mutex mutex;
  std::vector<void*> chunks;
  FreeBlock* orphans[kClasses] = {};
  std::vector<Span> spans[kClasses];
};
Shared& SharedPart() {
  static Shared* shared = new Shared;  // never destroyed: blocks are freed during static teardown
  return *shared;
}

// Pushes a list onto the shared free blocks of its size (under the caller's lock).
void Orphan(Shared& shared, std::size_t cls, FreeBlock* list) noexcept {
  if (!list) return;
  // The first thread to end (mostly the only one, at exit) hands its list on without
  // walking it: it may hold every block the program ever freed.
  if (!shared.orphans[cls]) {
    shared.orphans[cls] = list;
    return;
  }
  FreeBlock* last = list;
  while (last->next) last = last->next;
  last->next = shared.orphans[cls];
  shared.orphans[cls] = list;
}

struct Local {
  FreeBlock* free[kClasses] = {};
  Span span[kClasses];
  // Set once the thread's part is destroyed: later frees go to the shared lists.
  bool gone = false;

  ~Local() {
    Shared& shared = SharedPart();
    std::lock_guard lock(shared.mutex);
    for (std::size_t cls = 0; cls < kClasses; ++cls) {
      Orphan(shared, cls, free[cls]);
      free[cls] = nullptr;
      if (span[cls].cursor == span[cls].end) continue;
      try {
        shared.spans[cls].push_back(span[cls]);
      } catch (...) {
        // No room to record it: the rest of that chunk stays unused.
      }
      span[cls] = {};
    }
    gone = true;
  }

  // A block of class `cls` when the free list is empty: from the current chunk, else
  // the orphans of that size, else a chunk end left by an ended thread, else a new chunk.
  void* Refill(std::size_t cls) {
    const std::size_t size = BlockSize(cls);
    Span& s = span[cls];
    if (s.cursor == s.end) {
      Shared& shared = SharedPart();
      std::lock_guard lock(shared.mutex);
      if (FreeBlock* orphans = shared.orphans[cls]) {
        shared.orphans[cls] = nullptr;
        free[cls] = orphans->next;
        return orphans;
      }
      if (!shared.spans[cls].empty()) {
        s = shared.spans[cls].back();
        shared.spans[cls].pop_back();
      } else {
        shared.chunks.reserve(shared.chunks.size() + 1);
        char* chunk = static_cast<char*>(::operator new(kChunkBytes));
        shared.chunks.push_back(chunk);
        // Whole blocks only, so that a span is used up exactly when cursor meets end.
        s = {chunk, chunk + kChunkBytes / size * size};
      }
    }
    void* block = s.cursor;
    s.cursor += size;
    return block;
  }
};
thread_local Local local;

}  // namespace

void* TJBlockPool::Allocate(std::size_t bytes) {
  const std::size_t cls = ClassOf(bytes);
  Local& l = local;
  if (FreeBlock* block = l.free[cls]) {
    l.free[cls] = block->next;
    return block;
  }
  if (!l.gone) return l.Refill(cls);
  // The thread is ending: serve it from the shared lists.
  Shared& shared = SharedPart();
  std::lock_guard lock(shared.mutex);
  if (FreeBlock* block = shared.orphans[cls]) {
    shared.orphans[cls] = block->next;
    return block;
  }
  return ::operator new(BlockSize(cls));  // rare enough to leave outside the pool for good
}

void TJBlockPool::Free(void* block, std::size_t bytes) noexcept {
  const std::size_t cls = ClassOf(bytes);
  auto* b = static_cast<FreeBlock*>(block);
  Local& l = local;
  if (!l.gone) {
    b->next = l.free[cls];
    l.free[cls] = b;
    return;
  }
  Shared& shared = SharedPart();
  std::lock_guard lock(shared.mutex);
  b->next = shared.orphans[cls];
  shared.orphans[cls] = b;
}

}  // namespace scrivel
