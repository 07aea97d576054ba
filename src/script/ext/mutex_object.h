/*
 * Gives scripts one TNamedMutex handle. The object is the handle's sole owner, so destroying it
 * closes the lock files, whatever lock depth had been reached.
 */
#pragma once
// Mutex: a named system-wide lock (see named_mutex.h) with a wait limit for tryLock.

#include <memory>

#include "script/core/object.h"
#include "script/ext/named_mutex.h"

namespace scrivel {

class TJMutexObject : public TJObject {
 public:
  TJMutexObject(TJBaseEngine* engine, TJValueList* args);
  const TJPropertyTable* Properties() const override;
  const TJMethodTable* Methods() const override;

  std::int32_t Timeout() const { return timeout_; }
  void SetTimeout(std::int32_t ms) { timeout_ = ms; }
  // Dereferences mutex_ without a check, so the handle must exist before this is called.
  bool Existed() const { return mutex_->Existed(); }

 private:
  void DoLock(TJValueList* args, TJValue& result);
  void DoTryLock(TJValueList* args, TJValue& result);
  void DoUnlock(TJValueList* args, TJValue& result);
  void DoExists(TJValueList* args, TJValue& result);

  std::unique_ptr<TNamedMutex> mutex_;
  std::int32_t timeout_ = 10000;
};

}  // namespace scrivel
