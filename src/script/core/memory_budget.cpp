#include "script/core/memory_budget.h"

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

void* TJMemoryBudget::Allocate(std::size_t bytes) {
  void* p = nullptr;
  Charged(bytes, [&] { p = kUsePool && TJBlockPool::Pooled(bytes) ? TJBlockPool::Allocate(bytes) : ::operator new(bytes); });
  return p;
}

void TJMemoryBudget::Free(void* p, std::size_t bytes) noexcept {
  Refund(bytes);
  if (kUsePool && TJBlockPool::Pooled(bytes))
    TJBlockPool::Free(p, bytes);
  else
    ::operator delete(p);
}

void TJMemoryBudget::Exceeded() {
  throw EJThrow(errors::kOutOfMemory, "out of memory: the memory budget of " + std::to_string(state.limit) +
                                          " bytes is used up");
}

}  // namespace scrivel
