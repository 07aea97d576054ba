#pragma once
// TJMemoryBudget: what the script data of this thread's engines takes (texts, lists,
// objects and their member tables), and the limit of the engine that runs. Growth asks
// for its bytes before allocating; past the limit the script gets "EOutOfMemory" instead
// of the process dying. Outside a run nothing is limited; bytes are still counted, so a
// later run sees everything that is alive.

#include <cstddef>
#include <cstdint>

#include "script/core/block_pool.h"

#if defined(__SANITIZE_ADDRESS__)
#define SCRIVEL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SCRIVEL_ADDRESS_SANITIZER 1
#endif
#endif

namespace scrivel {

class TJMemoryBudget {
 public:
  // What a skin's engine may hold unless its host says otherwise.
  static constexpr std::size_t kDefaultLimit = std::size_t(1) << 30;
  // Blocks from this size on are mapped on their own: their pages become resident only
  // once used.
  static constexpr std::size_t kMappedFrom = 256 * 1024;

  // Counts `bytes` about to be allocated; raises "EOutOfMemory" when that would pass the
  // running engine's limit.
  static void Reserve(std::size_t bytes) {
    State& s = state;
    if (s.used > s.limit || bytes > s.limit - s.used) Exceeded();
    s.used += bytes;
  }
  // Raises "EOutOfMemory" when `bytes` more would not fit, counting nothing: for native
  // code that builds a large result elsewhere before it becomes script data.
  static void Check(std::size_t bytes) {
    Reserve(bytes);
    Refund(bytes);
  }
  // Counts bytes already allocated (no check), and gives bytes back.
  static void Note(std::size_t bytes) noexcept { state.used += bytes; }
  static void Refund(std::size_t bytes) noexcept { state.used -= bytes < state.used ? bytes : state.used; }
  static std::size_t Used() noexcept { return state.used; }
  // Runs `allocate` with `bytes` reserved, given back when it fails.
  template <class Allocate>
  static void Charged(std::size_t bytes, Allocate&& allocate) {
    Reserve(bytes);
    try {
      allocate();
    } catch (...) {
      Refund(bytes);
      throw;
    }
  }
  // The size a block of `bytes` really takes (small blocks come in whole granules).
  static std::size_t BlockSize(std::size_t bytes) noexcept {
    constexpr std::size_t granule = TJBlockPool::kGranule;
    return TJBlockPool::Pooled(bytes) ? (bytes + granule - 1) & ~(granule - 1) : bytes;
  }
  // Counted allocation and its release (the size must be the one allocated). Small blocks
  // come from the block pool (block_pool.h), except under AddressSanitizer, so that a use
  // after free is still caught.
  static void* Allocate(std::size_t bytes);
  static void Free(void* p, std::size_t bytes) noexcept;

  // Sets the limit (0: none) for the lifetime of the object, e.g. while an engine runs.
  class Scope {
   public:
    explicit Scope(std::size_t limit) noexcept : saved_(state.limit) { state.limit = limit ? limit : kNoLimit; }
    ~Scope() { state.limit = saved_; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    std::size_t saved_;
  };

 private:
  static constexpr std::size_t kNoLimit = SIZE_MAX;
  struct State {
    std::size_t used = 0;
    std::size_t limit = kNoLimit;
  };
  [[noreturn]] static void Exceeded();
  // constinit: other files reach it without asking for its initialisation first.
  static constinit thread_local State state;
};

// A standard allocator whose storage counts against the budget (and, small, comes from
// the block pool), for the containers inside script data.
template <class T>
struct TJBudgetAllocator {
  using value_type = T;
  TJBudgetAllocator() noexcept = default;
  template <class U>
  TJBudgetAllocator(const TJBudgetAllocator<U>&) noexcept {}  // NOLINT: rebinding
  T* allocate(std::size_t n) { return static_cast<T*>(TJMemoryBudget::Allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { TJMemoryBudget::Free(p, n * sizeof(T)); }
  friend bool operator==(const TJBudgetAllocator&, const TJBudgetAllocator&) noexcept { return true; }
};

}  // namespace scrivel
