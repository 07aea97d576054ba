#pragma once
// The stack reserve every recursion on script data keeps: script calls check it on entry,
// native code that recurses over nested values (joining arrays of arrays) checks it too, so
// that a deep structure ends in "ERecursionError" instead of a crash.

namespace scrivel {

// The lowest address recursion may reach on this thread (null when unknown): a quarter of
// the stack, at least 512 KB, stays free for the code that reports the error.
const char* StackLimitOfThisThread();

[[noreturn]] void RaiseTooDeep();

// Raises "ERecursionError" when the caller's frame lies within the reserve.
inline void CheckNativeStack() {
  const char* const limit = StackLimitOfThisThread();
  char probe;
  if (limit && &probe < limit) RaiseTooDeep();
}

}  // namespace scrivel
