#include "script/core/function.h"

#include "script/core/object.h"

namespace scrivel {

TJFunctionImpl::~TJFunctionImpl() { SetOwner(nullptr); }

void TJFunctionImpl::SetOwner(TJObject* owner) {
  if (owner == owner_) return;
  if (owner) owner->AddWatcher(this);
  if (owner_) owner_->RemoveWatcher(this);
  owner_ = owner;
}

void TJFunctionImpl::OnNotify(TJNotify* dying) {
  if (static_cast<TJNotify*>(owner_) == dying) owner_ = nullptr;
}

void TJFunctionImpl::CallNative(TJValueList* args, TJValue& result) {
  if (!owner_ || !function_.method) return;
  (owner_->*function_.method)(args, result);
}

}  // namespace scrivel
