#pragma once
// A system-wide mutex by name, as lock files in $XDG_RUNTIME_DIR/tavolin-mutex (or a
// private folder below /tmp): every holder of a handle keeps a shared flock on
// "<name>.open", which tells a later opener that the mutex already existed, and the owner
// holds an exclusive flock on "<name>.lock". The kernel drops both when a holder dies.
// Ownership is per handle and counts recursive locks. A mutex without a name is private
// to its handle.

#include <string>
#include <cstdint>
#include <string_view>

namespace scrivel {

class TNamedMutex {
 public:
  explicit TNamedMutex(std::string_view name);
  TNamedMutex(const TNamedMutex&) = delete;
  TNamedMutex& operator=(const TNamedMutex&) = delete;
  ~TNamedMutex();

  // The lock folder; empty when no folder of this user can be had (the mutex is then
  // private).
  static std::string Folder();

  bool Existed() const noexcept { return existed_; }
  void Lock();
  // Waits at most `timeoutMs` milliseconds.
  bool TryLock(std::int32_t timeoutMs);
  void Unlock();

 private:
  int presence_ = -1;
  int owner_ = -1;
  int depth_ = 0;
  bool existed_ = false;
};

}  // namespace scrivel
