#pragma once
// TJMemoryBudget: what the script data of this thread's engines takes (texts, lists,
// objects and their member tables), and the limit of the engine that runs. Growth asks
// for its bytes before allocating; past the limit the script gets "EOutOfMemory" instead
// of the process dying. Outside a run nothing is limited; bytes are still counted, so a
// later run sees everything that is alive.

#include <cstddef>
#include <cstdint>
#include <new>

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
  // Gives the thread's kept small blocks back to the allocator for good (its end).
  static void DrainSmallBlocks() noexcept { state.blocks.Drain(); }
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
  static std::size_t BlockSize(std::size_t bytes) noexcept { return SmallBlocks::Rounded(bytes); }
  // Counted allocation and its release (the size must be the one allocated). Small blocks
  // are recycled through the thread's cache of freed ones.
  static void* Allocate(std::size_t bytes) {
    Reserve(bytes);
    if (void* p = state.blocks.Take(bytes)) return p;
    return AllocateFresh(bytes);
  }
  static void Free(void* p, std::size_t bytes) noexcept {
    Refund(bytes);
    if (!state.blocks.Keep(p, bytes)) ::operator delete(p);
  }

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
  // Freed small blocks of script data wait here, by size class, for the next block of their
  // class: reading a file line by line, splitting a text or filling a table makes and drops
  // a small string or entry per step, and the general allocator then costs more than the
  // bytes themselves. A class keeps up to 8 MB of blocks; the rest go back to the allocator.
  // The cache takes blocks only once the thread has armed it (its first fresh allocation),
  // and no longer once the thread's end has drained it. Sanitizer builds keep nothing, so
  // that a use after free is still caught.
  class SmallBlocks {
   public:
    static constexpr std::size_t kGranule = 16;
    static constexpr std::size_t kLargest = 256;
    // What a block of `bytes` is allocated as: whole granules when it may be kept.
    static std::size_t Rounded(std::size_t bytes) noexcept {
      return bytes <= kLargest ? (bytes + kGranule - 1) & ~(kGranule - 1) : bytes;
    }
    void* Take(std::size_t bytes) noexcept {
      if (bytes - 1 >= kLargest) return nullptr;
      Bin& bin = bins_[(bytes - 1) / kGranule];
      Node* node = bin.head;
      if (!node) return nullptr;
      bin.head = node->next;
      --bin.count;
      return node;
    }
    bool Keep(void* p, std::size_t bytes) noexcept {
      if (!kEnabled || phase_ != Phase::Armed || bytes - 1 >= kLargest) return false;
      const std::size_t index = (bytes - 1) / kGranule;
      Bin& bin = bins_[index];
      if (bin.count >= kKeptBytes / ((index + 1) * kGranule)) return false;
      bin.head = ::new (p) Node{bin.head};
      ++bin.count;
      return true;
    }
    // Whether the thread has yet to arm the cache.
    bool Unarmed() const noexcept { return phase_ == Phase::Unarmed; }
    void Arm() noexcept { phase_ = Phase::Armed; }
    // Gives every kept block back and takes no more.
    void Drain() noexcept;

   private:
#if SCRIVEL_ADDRESS_SANITIZER
    static constexpr bool kEnabled = false;
#else
    static constexpr bool kEnabled = true;
#endif
    // Per size class: the pieces of a split text are freed together and made again.
    static constexpr std::size_t kKeptBytes = std::size_t(8) << 20;
    struct Node {
      Node* next;
    };
    struct Bin {
      Node* head = nullptr;
      std::uint32_t count = 0;
    };
    enum class Phase : std::uint8_t { Unarmed, Armed, Drained };
    Bin bins_[kLargest / kGranule];
    Phase phase_ = Phase::Unarmed;
  };
  struct State {
    std::size_t used = 0;
    std::size_t limit = kNoLimit;
    SmallBlocks blocks;
  };
  // Allocate past the cache; arms it for this thread.
  static void* AllocateFresh(std::size_t bytes);
  [[noreturn]] static void Exceeded();
  // constinit: other files reach it without asking for its initialisation first.
  static constinit thread_local State state;
};

}  // namespace scrivel
