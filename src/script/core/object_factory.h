#pragma once
// TJObjectFactory: one per engine. The registry of native classes, the owner of every
// registered object until Clear, and the registry of prototypes by class name.

#include <functional>
#include <vector>

#include "script/core/hash_table.h"
#include "script/core/member_table.h"
#include "script/core/object.h"

namespace scrivel {

class TJObjectFactory {
 public:
  explicit TJObjectFactory(TJBaseEngine* engine);
  TJObjectFactory(const TJObjectFactory&) = delete;
  TJObjectFactory& operator=(const TJObjectFactory&) = delete;
  ~TJObjectFactory();

  // A name that exists is replaced.
  void RegisterClass(const TJString& name, const TJClassInfo& info);
  bool HasClass(std::string_view name) const { return classes_.Find(name) != nullptr; }
  const TJClassInfo* GetClass(std::string_view name) const;
  // Registered names in key order.
  std::vector<TJString> ClassNames() const;
  // An instance of a registered native class, or null when the name is not registered.
  TJObject* CreateNative(std::string_view name, TJValueList* args, TJRegistration registration);

  void AddObject(TJObject* object);
  void RemoveObject(TJObject* object) noexcept;
  std::size_t ObjectCount() const noexcept { return count_; }
  // Whether the reset destroys `object`.
  bool Owns(const TJObject* object) const noexcept { return object->owned_ && object->Engine() == engine_; }

  // Releases the prototypes, then destroys every owned object: first every object lets go
  // of what it holds (which breaks reference cycles), then each is destroyed.
  void Clear();

  TJObject* GetPrototype(const TJString& name);
  // False when the object's own prototype chain passes through class `name`.
  bool SetPrototype(const TJString& name, TJObject* object);

  // Runs inside construction of every registered object.
  std::function<void(TJObject*)> NewObjectHook;

 private:
  TJPrototypeObject* PrototypeEntry(const TJString& name);

  TJBaseEngine* engine_;
  TCustomHashTable<TJClassInfo> classes_{53, TJKeyCase::Sensitive};
  TJHash prototypes_;
  TJObject* head_ = nullptr;
  TJObject* tail_ = nullptr;
  std::size_t count_ = 0;
};

}  // namespace scrivel
