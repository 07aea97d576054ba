#include "script/core/memory_budget.h"

#include <new>
#include <string>

#include "script/core/error_names.h"
#include "script/core/exceptions.h"

namespace scrivel {

constinit thread_local TJMemoryBudget::State TJMemoryBudget::state;

namespace {

// Hands the thread's kept blocks back when the thread ends.
struct TSmallBlocksDrain {
  ~TSmallBlocksDrain();
  bool registered = false;
};
thread_local TSmallBlocksDrain drain;

}  // namespace

void TJMemoryBudget::SmallBlocks::Drain() noexcept {
  phase_ = Phase::Drained;
  for (Bin& bin : bins_) {
    while (Node* node = bin.head) {
      bin.head = node->next;
      ::operator delete(node);
    }
    bin.count = 0;
  }
}

void* TJMemoryBudget::AllocateFresh(std::size_t bytes) {
  if (state.blocks.Unarmed()) {
    drain.registered = true;  // the first use of the thread's drain schedules it
    state.blocks.Arm();
  }
  try {
    return ::operator new(SmallBlocks::Rounded(bytes));
  } catch (...) {
    Refund(bytes);
    throw;
  }
}

TSmallBlocksDrain::~TSmallBlocksDrain() { TJMemoryBudget::DrainSmallBlocks(); }

void TJMemoryBudget::Exceeded() {
  throw EJThrow(errors::kOutOfMemory, "out of memory: the memory budget of " + std::to_string(state.limit) +
                                          " bytes is used up");
}

}  // namespace scrivel
