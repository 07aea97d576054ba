#include "script/core/stack_guard.h"

#include <pthread.h>

#include <algorithm>
#include <cstddef>

#include "script/core/error_names.h"
#include "script/core/exceptions.h"

namespace scrivel {

namespace {

const char* ReadStackLimit() {
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return nullptr;
  void* low = nullptr;
  std::size_t size = 0;
  const bool ok = pthread_attr_getstack(&attr, &low, &size) == 0;
  pthread_attr_destroy(&attr);
  if (!ok || !low) return nullptr;
  const std::size_t margin = std::max<std::size_t>(size / 4, 512 * 1024);
  return size > margin ? static_cast<const char*>(low) + margin : nullptr;
}

}  // namespace

const char* StackLimitOfThisThread() {
  // Asking costs a read of /proc/self/maps on the main thread: once per thread is enough,
  // a thread's stack does not move.
  thread_local const char* const limit = ReadStackLimit();
  return limit;
}

void RaiseTooDeep() { throw EJThrow(errors::kRecursionError, "too deep recursion"); }

}  // namespace scrivel
