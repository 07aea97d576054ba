#include "script/core/memory_budget.h"

#include <new>
#include <string>

#include "script/core/error_names.h"
#include "script/core/exceptions.h"

namespace scrivel {

thread_local TJMemoryBudget::State TJMemoryBudget::state;

void* TJMemoryBudget::Allocate(std::size_t bytes) {
  void* p = nullptr;
  Charged(bytes, [&] { p = ::operator new(bytes); });
  return p;
}

void TJMemoryBudget::Free(void* p, std::size_t bytes) noexcept {
  Refund(bytes);
  ::operator delete(p);
}

void TJMemoryBudget::Exceeded() {
  throw EJThrow(errors::kOutOfMemory, "out of memory: the memory budget of " + std::to_string(state.limit) +
                                          " bytes is used up");
}

}  // namespace scrivel
