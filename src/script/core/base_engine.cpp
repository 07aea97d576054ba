/*
 * Creates script objects by class name through the engine's factory and gives access to the host's
 * services.
 */
#include "script/core/base_engine.h"

#include "script/core/error_names.h"
#include "script/core/host_services.h"
#include "script/core/object_factory.h"

namespace scrivel {

TJBaseEngine::TJBaseEngine() : factory_(std::make_unique<TJObjectFactory>(this)) {}

TJBaseEngine::~TJBaseEngine() { DestroyFactory(); }

void TJBaseEngine::DestroyFactory() {
  // Empties the factory but keeps it, so the pointer stays usable afterwards.
  if (factory_) factory_->Clear();
}

TJObject* TJBaseEngine::CreateObject(const TJString& className, TJValueList* args) {
  // A null from the factory becomes a name error, so callers need no null test.
  if (TJObject* o = factory_->CreateNative(className, args, TJRegistration::Registered)) return o;
  throw EJThrow(errors::kNameError, "create object error " + className.Std());
}

void TJBaseEngine::RegisterClass(const TJString& name, const TJClassInfo& info) { factory_->RegisterClass(name, info); }

TJObject* TJBaseEngine::NewArray(const TJValueList& items) {
  if (!arrayMaker_) throw EJThrow(errors::kNameError, "create object error Array");
  return arrayMaker_(this, items);
}

THostServices& TJBaseEngine::Host() const noexcept {
  // One shared fallback for engines without a host, so the reference returned is valid either way.
  static TPlainHostServices plain;
  return host_ ? *host_ : plain;
}

}  // namespace scrivel
