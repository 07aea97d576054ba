/*
 * Ties a function object to its owner: the watcher registration moves with the pointer, and the
 * owner's death clears it, after which CallNative leaves the result untouched.
 */
#include "script/core/function.h"

#include "script/core/object.h"
#include "script/core/symbol_table.h"

namespace scrivel {

TJFunctionImpl::TJFunctionImpl(TJFunction function) : function_(std::move(function)) {}

// Deregisters first, so a living owner keeps no pointer to a freed watcher.
TJFunctionImpl::~TJFunctionImpl() { SetOwner(nullptr); }

void TJFunctionImpl::SetClosureTable(std::unique_ptr<TJLocalSymbolTable> table) { closure_ = std::move(table); }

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
