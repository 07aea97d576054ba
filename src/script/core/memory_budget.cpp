#include "script/core/memory_budget.h"

#include <sys/mman.h>

#include <new>
#include <string>

#include "script/core/block_pool.h"
#include "script/core/error_names.h"
#include "script/core/exceptions.h"

namespace scrivel {

constinit thread_local TJMemoryBudget::State TJMemoryBudget::state;

namespace {
#if SCRIVEL_ADDRESS_SANITIZER
constexpr bool kUsePool = false;
#else
constexpr bool kUsePool = true;
#endif
}  // namespace

// Large blocks (the storage of big arrays and long texts) are mapped on their own and
// unmapped when freed. From malloc, the first such block freed would raise its threshold
// for mapping, and the next ones would come from its heap, where a large block freed
// between small ones stays resident: a script that builds a big array again every round
// grew by one array's size.
class MappedBlock {
 public:
  static constexpr std::size_t kFrom = TJMemoryBudget::kMappedFrom;
  static void* Allocate(std::size_t bytes) {
    // The header keeps the mapped length, so that unmapping never trusts a caller's size.
    const std::size_t length = bytes + kHeader;
    void* p = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    *static_cast<std::size_t*>(p) = length;
    return static_cast<char*>(p) + kHeader;
  }
  static void Free(void* block) noexcept {
    void* p = static_cast<char*>(block) - kHeader;
    munmap(p, *static_cast<std::size_t*>(p));
  }

 private:
  static constexpr std::size_t kHeader = 16;  // keeps the block aligned as malloc's are
};

void* TJMemoryBudget::Allocate(std::size_t bytes) {
  void* p = nullptr;
  Charged(bytes, [&] {
    if (!kUsePool)
      p = ::operator new(bytes);
    else if (TJBlockPool::Pooled(bytes))
      p = TJBlockPool::Allocate(bytes);
    else if (bytes >= MappedBlock::kFrom)
      p = MappedBlock::Allocate(bytes);
    else
      p = ::operator new(bytes);
  });
  return p;
}

void TJMemoryBudget::Free(void* p, std::size_t bytes) noexcept {
  Refund(bytes);
  if (!kUsePool)
    ::operator delete(p);
  else if (TJBlockPool::Pooled(bytes))
    TJBlockPool::Free(p, bytes);
  else if (bytes >= MappedBlock::kFrom)
    MappedBlock::Free(p);
  else
    ::operator delete(p);
}

void TJMemoryBudget::Exceeded() {
  throw EJThrow(errors::kOutOfMemory, "out of memory: the memory budget of " + std::to_string(state.limit) +
                                          " bytes is used up");
}

}  // namespace scrivel
