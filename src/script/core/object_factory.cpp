/*
 * Registers native classes for one engine, owns the objects added to it and hands out prototypes
 * by class name. Owned objects are linked through their own ownerPrev_ and ownerNext_ fields, so
 * joining and leaving allocate nothing. GetPrototype and SetPrototype both work on the entry that
 * PrototypeEntry finds or makes. Clear, which the destructor also runs, drops the prototypes
 * before it empties the owner list.
 */
#include "script/core/object_factory.h"

#include "script/core/base_engine.h"
#include "script/core/symbol_table.h"

namespace scrivel {

TJObjectFactory::TJObjectFactory(TJBaseEngine* engine) : engine_(engine) {}

TJObjectFactory::~TJObjectFactory() { Clear(); }

void TJObjectFactory::RegisterClass(const TJString& name, const TJClassInfo& info) {
  classes_.Insert(name)->value = info;
}

const TJClassInfo* TJObjectFactory::GetClass(std::string_view name) const {
  auto* e = classes_.Find(name);
  return e ? &e->value : nullptr;
}

std::vector<TJString> TJObjectFactory::ClassNames() const {
  std::vector<TJString> names;
  for (auto* e : classes_.Entries()) names.push_back(e->key);
  return names;
}

TJObject* TJObjectFactory::CreateNative(std::string_view name, TJValueList* args, TJRegistration registration) {
  const TJClassInfo* info = GetClass(name);
  return info ? info->create(engine_, args, registration) : nullptr;
}

void TJObjectFactory::AddObject(TJObject* object) {
  if (object->owned_) return;
  object->owned_ = true;
  object->ownerPrev_ = tail_;
  object->ownerNext_ = nullptr;
  (tail_ ? tail_->ownerNext_ : head_) = object;
  tail_ = object;
  ++count_;
}

void TJObjectFactory::RemoveObject(TJObject* object) noexcept {
  if (!object->owned_) return;
  (object->ownerPrev_ ? object->ownerPrev_->ownerNext_ : head_) = object->ownerNext_;
  (object->ownerNext_ ? object->ownerNext_->ownerPrev_ : tail_) = object->ownerPrev_;
  object->owned_ = false;
  object->ownerPrev_ = object->ownerNext_ = nullptr;
  --count_;
}

void TJObjectFactory::Clear() {
  prototypes_.Clear();
  // The loop ends only once the list is empty, so deleting an object has to unlink it through
  // RemoveObject. Objects that join during one pass are taken by the next.
  while (head_) {
    // Pin everything first, so that letting go of values destroys nothing mid-walk.
    std::vector<TJObject*> objects;
    objects.reserve(count_);
    for (TJObject* o = head_; o; o = o->ownerNext_) {
      o->AddRef();
      objects.push_back(o);
    }
    // Scopes hold some objects by reference alone: they must not keep dead ones.
    TJLocalSymbolTable::ForgetObjects(*this);
    for (TJObject* o : objects) o->ReleaseHeldValues();
    for (TJObject* o : objects) delete o;
  }
}

TJPrototypeObject* TJObjectFactory::PrototypeEntry(const TJString& name) {
  // The entry is made on first request, so a name without a registered class gets a prototype too.
  if (const TJValue* v = prototypes_.Get(name); v && v->IsObject()) {
    return static_cast<TJPrototypeObject*>(v->ObjectValue());
  }
  auto* proto = NewObject<TJPrototypeObject>(engine_);
  prototypes_.Put(name, TJValue::Object(proto));
  return proto;
}

TJObject* TJObjectFactory::GetPrototype(const TJString& name) {
  TJPrototypeObject* entry = PrototypeEntry(name);
  return entry->Delegate() ? entry->Delegate() : entry;
}

bool TJObjectFactory::SetPrototype(const TJString& name, TJObject* object) {
  if (object) {
    TJObject* current = object;
    // Follows the prototypes from the object upwards. With an object of class B whose prototype is
    // of class A, setting it as the prototype of A passes B, then meets A and is refused, since
    // lookups would otherwise go round in a circle.
    for (int depth = 0; depth < 1024; ++depth) {
      if (current->ClassName() == name) return false;
      if (current->Tag() == TJObjectTag::Prototype) break;
      current = GetPrototype(current->ClassName());
    }
  }
  PrototypeEntry(name)->SetDelegate(object);
  return true;
}

}  // namespace scrivel
