/*
 * Wraps a TNamedMutex, created with the object, in script methods and properties. DoLock and
 * DoUnlock return the object itself for chaining, while DoTryLock reports its outcome as a
 * boolean.
 */
#include "script/ext/mutex_object.h"

namespace scrivel {

// Without an argument the mutex gets an empty name; the constructor itself raises no error for it.
TJMutexObject::TJMutexObject(TJBaseEngine* engine, TJValueList* args)
    : TJObject(engine),
      mutex_(std::make_unique<TNamedMutex>(ArgCount(args) > 0 ? args->Get(0).ToString().Std() : std::string())) {
  SetClassName("Mutex");
}

const TJPropertyTable* TJMutexObject::Properties() const {
  using T = TJMutexObject;
  static const TJPropertyTable table{
      prop::Integer<T>("timeout", &T::Timeout, &T::SetTimeout),
      prop::Boolean<T>("existed", &T::Existed),
  };
  return &table;
}

const TJMethodTable* TJMutexObject::Methods() const {
  using T = TJMutexObject;
  static const TJMethodTable table{{
                                       {"lock", &T::DoLock},
                                       {"tryLock", &T::DoTryLock},
                                       {"unlock", &T::DoUnlock},
                                       {"exists", &T::DoExists},
                                   },
                                   TJObject::Methods()};
  return &table;
}

void TJMutexObject::DoLock(TJValueList* args, TJValue& result) {
  mutex_->Lock();
  result.SetObject(this);
}

// timeout_ is handed over at each call, so a script sets the property before tryLock; lock takes
// no account of it.
void TJMutexObject::DoTryLock(TJValueList* args, TJValue& result) { result.SetBool(mutex_->TryLock(timeout_)); }

void TJMutexObject::DoUnlock(TJValueList* args, TJValue& result) {
  mutex_->Unlock();
  result.SetObject(this);
}

// Gives the same answer as the "existed" property, in the form of a method.
void TJMutexObject::DoExists(TJValueList* args, TJValue& result) { result.SetBool(Existed()); }

}  // namespace scrivel
