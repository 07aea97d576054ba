#include "script/core/stack_guard.h"

#include <pthread.h>
#include <sys/auxv.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "script/core/error_names.h"
#include "script/core/exceptions.h"

namespace scrivel {

namespace {

struct StackRange {
  const char* low = nullptr;
  std::size_t size = 0;
};

// The main thread's stack, found without pthread_getattr_np, which reads and parses
// /proc/self/maps for it (most of what a plain run did before its script). The kernel
// copies the executable's name to the very top of the stack, and the stack may grow to
// its soft limit below that. Empty when that limit is unlimited or this is no main thread.
StackRange MainThreadStack() {
  if (getpid() != gettid()) return {};
  rlimit limit{};
  if (getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return {};
  const auto* name = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
  if (!name) return {};
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const std::uintptr_t top = (reinterpret_cast<std::uintptr_t>(name) + std::strlen(name) + page) & ~(page - 1);
  const std::size_t size = limit.rlim_cur & ~(page - 1);
  if (size >= top) return {};
  return {reinterpret_cast<const char*>(top - size), size};
}

StackRange ThreadStack() {
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return {};
  void* low = nullptr;
  std::size_t size = 0;
  const bool ok = pthread_attr_getstack(&attr, &low, &size) == 0;
  pthread_attr_destroy(&attr);
  if (!ok) return {};
  return {static_cast<const char*>(low), size};
}

const char* ReadStackLimit() {
  StackRange stack = MainThreadStack();
  if (!stack.low) stack = ThreadStack();
  if (!stack.low) return nullptr;
  const std::size_t margin = std::max<std::size_t>(stack.size / 4, 512 * 1024);
  return stack.size > margin ? stack.low + margin : nullptr;
}

}  // namespace

const char* StackLimitOfThisThread() {
  // Once per thread is enough: a thread's stack does not move.
  thread_local const char* const limit = ReadStackLimit();
  return limit;
}

void RaiseTooDeep() { throw EJThrow(errors::kRecursionError, "too deep recursion"); }

}  // namespace scrivel
