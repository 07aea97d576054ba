#pragma once
// TJObject: the base of every script-visible object.
//
// Declaring a native class (the pattern every library class, host object and GUI
// control follows):
//
//   class TJCounter : public TJObject {
//    public:
//     TJCounter(TJBaseEngine* engine, TJValueList* args) : TJObject(engine) {
//       SetClassName("Counter");
//       value_ = ArgOrUndefined(args, 0).ToInteger();
//     }
//     // Published properties: name, accessors (no setter: read-only).
//     const TJPropertyTable* Properties() const override {
//       static const TJPropertyTable table{
//           prop::Integer<TJCounter>("value", &TJCounter::Value, &TJCounter::SetValue),
//           prop::Boolean<TJCounter>("even", &TJCounter::Even),
//       };
//       return &table;
//     }
//     // Native methods: script name and member function, inheriting the base's methods.
//     const TJMethodTable* Methods() const override {
//       static const TJMethodTable table{{
//           {"increment", &TJCounter::DoIncrement},
//       }, TJObject::Methods()};  // the inherited methods
//       return &table;
//     }
//     std::int32_t Value() const { return value_; }
//     void SetValue(std::int32_t v) { value_ = v; }
//     bool Even() const { return value_ % 2 == 0; }
//
//    private:
//     void DoIncrement(TJValueList* args, TJValue& result) {
//       value_ += ArgCount(args) > 0 ? args->Get(0).ToInteger() : 1;
//       result.SetInteger(value_);
//     }
//     std::int32_t value_ = 0;
//   };
//
//   engine->RegisterClass("Counter", TJClassInfo::Of<TJCounter>());
//   TJCounter* c = NewObject<TJCounter>(engine, args);   // native code creating one
//
// Methods listed in Methods() behave exactly like members (hasKey, getKeys, removeKey,
// overwriting); they become real function members the first time something needs them.
// RegisterMethods() remains for registrations that depend on the instance: override it,
// call the inherited one, then RegisterMethod(name, &Class::Method).
// Errors: throw EJThrow(errors::kTypeError, "message").
// A native method returning an object leaves its reference count alone.

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "script/core/exceptions.h"
#include "script/core/function.h"
#include "script/core/lookup_cache.h"
#include "script/core/member_table.h"
#include "script/core/memory_budget.h"
#include "script/core/notify.h"
#include "script/core/property.h"
#include "script/core/value.h"
#include "script/core/value_list.h"

namespace scrivel {

class TJBaseEngine;
class TJObjectFactory;

// Kinds of objects that the value rules single out (string-like, numeric, ...).
enum class TJObjectTag : std::uint8_t {
  Plain,
  Prototype,
  String,
  StringBuffer,
  Number,
  Boolean,
  RegExp,
  Array,
  Date,
  ComponentWrapper,
  Automation,
};

enum class TJRegistration : std::uint8_t { Registered, Unregistered };
enum class TJIndexMode : std::uint8_t { Member, Index };

// A class's native methods, declared once and shared by all its instances.
class TJMethodTable {
 public:
  struct Entry {
    template <class T>
    Entry(std::string_view n, void (T::*m)(TJValueList*, TJValue&)) : name(n), method(static_cast<TJNativeMethod>(m)) {}
    std::string_view name;
    TJNativeMethod method;
  };

  TJMethodTable(std::initializer_list<Entry> entries, const TJMethodTable* inherited = nullptr);
  TJMethodTable(const TJMethodTable&) = delete;
  TJMethodTable& operator=(const TJMethodTable&) = delete;

  // Own entries first, then inherited ones.
  TJNativeMethod Find(const TJString& name) const noexcept;
  TJNativeMethod Find(std::string_view name) const noexcept;
  // Every name with its method, own first; a name occurs once.
  template <class F>
  void ForEach(F&& f) const {
    for (const TJMethodTable* t = this; t; t = t->inherited_) {
      for (const auto& e : t->entries_) {
        if (Find(e.name) == e.method && FirstOwner(e.name) == t) f(e.name, e.method);
      }
    }
  }

 private:
  struct Named {
    TJString name;
    TJNativeMethod method;
  };
  void Add(std::string_view name, TJNativeMethod method);
  const TJMethodTable* FirstOwner(const TJString& name) const noexcept;
  // One bit of the name's (cached) hash: most names that are no method of the class, such
  // as every member an object literal stores, are turned away without a table lookup.
  static std::uint64_t FilterBit(const TJString& name) noexcept {
    const std::uint32_t h = name.Hash();
    return std::uint64_t{1} << ((h ^ (h >> 7) ^ (h >> 15)) & 63);
  }
  std::vector<Named> entries_;
  TCustomHashTable<TJNativeMethod> index_{23, TJKeyCase::Sensitive};
  const TJMethodTable* inherited_;
  // The bits of every name here and inherited.
  std::uint64_t filter_;
};

class TJObject : public TJNotify {
 public:
  explicit TJObject(TJBaseEngine* engine);
  TJObject(TJBaseEngine* engine, TJValueList*) : TJObject(engine) {}
  ~TJObject() override;

  // Objects count against the memory budget.
  static void* operator new(std::size_t size) { return TJMemoryBudget::Allocate(size); }
  static void operator delete(void* p, std::size_t size) noexcept { TJMemoryBudget::Free(p, size); }

  // Class-level: whether the engine installs one instance under the registered name.
  static constexpr bool kHasGlobalInstance = true;

  // Completes construction from the most derived class: registers methods and constants,
  // runs the factory's new-object hook and joins the owner list. NewObject calls it.
  void FinishConstruction(TJRegistration registration);

  // ---- reference counting
  std::int32_t AddRef() noexcept { return ++refCount_; }
  // Destroys the object when the count drops to zero or below. Objects released while
  // another is being destroyed wait in a work list until that destruction ends, so that
  // dropping a long chain of objects never recurses once per link.
  std::int32_t Release() noexcept {
    const std::int32_t count = --refCount_;
    if (count <= 0) ReleasedToZero(count);
    return count;
  }
  // Gives up a reference without destroying the object at zero: it then floats, as a new
  // object does, until a holder takes it (a native method handing out an object that it
  // removed from its own storage).
  std::int32_t ReleaseToFloating() noexcept { return --refCount_; }
  std::int32_t RefCount() const noexcept { return refCount_; }

  // ---- identity
  const TJString& ClassName() const noexcept { return identity_->className; }
  void SetClassName(const TJString& name) { identity_ = IdentityOf(Engine(), name); }
  // A native class's literal name: its instances share one text (kept for the thread).
  template <std::size_t N>
  void SetClassName(const char (&name)[N]) {
    SetClassName(LiteralClassName(std::string_view(name, N - 1)));
  }
  TJObjectTag Tag() const noexcept { return tag_; }
  TJBaseEngine* Engine() const noexcept { return identity_->engine; }
  // Lookup sites remember objects that lack a name by their address (TJLookupCache), with
  // the absence epoch of that moment. An object so remembered ends the epoch when it dies,
  // since its address may come back for another object; objects never remembered, nearly
  // all of them, carry no serial number for it.
  std::uint64_t RememberAbsence() noexcept {
    absenceRemembered_ = true;
    return AbsenceEpoch();
  }
  static std::uint64_t AbsenceEpoch() noexcept { return absenceEpoch_.load(std::memory_order_relaxed); }

  // ---- declarations of the class
  virtual const TJPropertyTable* Properties() const { return nullptr; }
  virtual const TJMethodTable* Methods() const;
  virtual void RegisterMethods() {}
  virtual void RegisterConstants() {}

  // ---- member access
  // Published property, own member, then the prototype of the class name. Never raises
  // for a missing name.
  virtual bool GetValue(const TJString& name, TJValue& out, TJValueList* indexArgs = nullptr);
  // Writes an existing published property or member; never creates one.
  virtual bool SetValue(const TJString& name, const TJValue& value, TJValueList* indexArgs = nullptr);
  // GetValue, raising EKeyError (index mode) or ENameError with the name when missing.
  void GetMember(const TJString& name, TJIndexMode mode, TJValue& out, TJValueList* indexArgs = nullptr);
  // SetValue, storing a new member when nothing was written.
  void PutMember(const TJString& name, const TJValue& value, TJValueList* indexArgs = nullptr,
                 TJIndexMode mode = TJIndexMode::Member);
  virtual bool HasKey(const TJString& name);
  // The own member `name` when reads of this object look at its members first (objects
  // of no native class), found through a lookup site's hint (TJMemberTable::FindNear);
  // null when that does not answer, and the read takes the usual way.
  const TJValue* FindOwnMember(const TJString& name, std::uint32_t& hint) noexcept {
    return plainReads_ ? members_.FindNear(name, hint) : nullptr;
  }
  bool ReadsOwnMembersFirst() const noexcept { return plainReads_; }
  // The declared method `name` when reading it would make and store it as a member, with
  // nothing else answering the name first: a call can run it as it stands, since storing
  // a function member in every object that calls one costs more than the call.
  // `memory` is the calling site's (TJMethodMemory).
  TJNativeMethod UnstoredMethod(const TJString& name, TJMethodMemory& memory);
  // Index access o[key] (index mode). The default names the member by ToString(key);
  // array-like classes override both to answer integer keys without building names.
  virtual bool GetIndexedValue(const TJValue& key, TJValue& out, TJValueList* indexArgs);
  virtual void PutIndexedValue(const TJValue& key, const TJValue& value, TJValueList* indexArgs);
  // Changes whenever a member is added or removed. Lookups rely on it to remember that an
  // object lacks a name; a class whose HasKey answers from anything but its published
  // properties, members and declared methods overrides KeysFollowMembers to say so.
  std::uint64_t ShapeKey() const noexcept { return (std::uint64_t{members_.Version()} << 32) | members_.Count(); }
  virtual bool KeysFollowMembers() const { return true; }
  virtual bool RemoveKey(const TJString& name);

  // Stores a member directly, bypassing published properties.
  void DefineMember(const TJString& name, const TJValue& value);
  // The keys of the members, shared with objects built alike (TJMemberTable::Layout), and
  // a new object's start from such keys, all undefined, for DefineMember to fill.
  TJShape* MemberLayout() const noexcept { return members_.Layout(); }
  bool AdoptMemberLayout(TJShape* layout) { return members_.Adopt(layout); }
  void RegisterMethod(const TJString& name, TJNativeMethod method);
  template <class T>
  void RegisterMethod(const TJString& name, void (T::*method)(TJValueList*, TJValue&)) {
    RegisterMethod(name, static_cast<TJNativeMethod>(method));
  }
  void RegisterEventName(const TJString& name);
  void ClearMembers();
  void ClearAllMembers();
  void ClearDataMembers();
  // Member names in key order: with a non-empty include set the names whose value kind is
  // in it, otherwise those whose kind is not in the exclude set. Sets are bit masks over
  // TJValueType (KindBit). Declared methods are listed as the members they would be.
  void ListMembers(std::vector<TJString>& out, std::uint32_t include, std::uint32_t exclude);
  static constexpr std::uint32_t KindBit(TJValueType t) { return 1u << t; }
  // The member table itself (after every declared method has been materialized).
  const TJMemberTable& Members();

  // ---- conversions and behaviour
  virtual TJString ToString(const TJValue* arg = nullptr);
  virtual TJValue ValueOf();
  virtual double ToNumber() { return 0; }
  virtual bool ToBoolean() { return true; }
  virtual std::int32_t ToChar() { return 0; }
  virtual bool Equals(TJObject* other) { return other == this; }
  virtual void Assign(TJObject* source) {}
  virtual void GetPropertyList(std::vector<TJString>& out);
  virtual void GetMethodList(std::vector<TJString>& out);
  virtual void GetEventList(std::vector<TJString>& out);
  virtual bool IsArray() { return false; }
  virtual std::int32_t GetLength() { return 0; }
  virtual void GetItem(std::int32_t index, TJValue& out) { out.Clear(); }
  // Lets go of every value the object holds (members, items); the factory calls it on
  // all its objects before destroying them, so that nothing points at a dead object.
  virtual void ReleaseHeldValues();

  // The object watches what its members hold: their entries forget a dying object first.
  void Notification(TJNotify* dying) override {
    members_.Forget(dying);
    OnNotify(dying);
  }

  // ---- host events
  // Calls the handler `name` (empty prefix: this object's member) or the variable
  // prefix + name; errors are reported by the engine once the main program has run.
  void CallEvent(std::string_view prefix, const TJString& name, TJValue& result, TJValueList* args);
  bool CanCallEvent(const TJString& name);

 protected:
  void SetTag(TJObjectTag tag) noexcept { tag_ = tag; }
  // For a class whose GetValue override hands the names of declared methods to TJObject's.
  void SetBaseReads() noexcept { baseReads_ = true; }
  // A mark of the derived class's own, for an operation that must not enter the object
  // again while it runs (an array joining its elements meets itself among them).
  bool Marked() const noexcept { return marked_; }
  void SetMarked(bool marked) noexcept { marked_ = marked; }
  // For a plain object made with room for `room` member values right after itself
  // (NewPlainObject): its member table keeps them there while they fit.
  void MakePlainWithRoom(std::uint8_t room) noexcept;
  void OnNotify(TJNotify* dying) override {}

 private:
  friend class TJObjectFactory;
  // The engine and class name, which the objects of one class in one engine share: kept
  // once for the thread (never destroyed, as objects may die during static teardown or
  // after their engine), so that an object spends one word on both.
  struct Identity {
    TJBaseEngine* engine;
    TJString className;
  };
  static const Identity* IdentityOf(TJBaseEngine* engine, const TJString& className);
  static const Identity* FindIdentity(TJBaseEngine* engine, const TJString& className);
  static void Destroy(TJObject* object) noexcept;
  static const TJString& LiteralClassName(std::string_view name);
  // Release's rare end, out of line: the destruction, unless the object is already in it.
  void ReleasedToZero(std::int32_t count) noexcept;
  bool MaterializeMethod(const TJString& name);
  void MaterializeMethods();
  TJValue MakeMethodValue(const TJString& name, TJNativeMethod method);

  // Base methods every object has.
  void DoHasKey(TJValueList* args, TJValue& result);
  void DoRemoveKey(TJValueList* args, TJValue& result);
  void DoToString(TJValueList* args, TJValue& result);
  void DoGetKeys(TJValueList* args, TJValue& result);
  void DoGetProperties(TJValueList* args, TJValue& result);
  void DoGetMethods(TJValueList* args, TJValue& result);
  void DoValueOf(TJValueList* args, TJValue& result);
  void DoGetEvents(TJValueList* args, TJValue& result);
  void ReturnNames(const std::vector<TJString>& names, TJValue& result);

  // The order packs the object: the count fills the watcher list's last word, the flags
  // the member table's. The member table comes last, so that the room of a plain object
  // made with room for its member values (MakePlainWithRoom) follows it.
  std::int32_t refCount_ = 1;
  const Identity* identity_;
  // Owner list of the factory (intrusive, so joining and leaving cost nothing).
  TJObject* ownerPrev_ = nullptr;
  TJObject* ownerNext_ = nullptr;
  [[no_unique_address]] TJMemberTable members_;
  TJObjectTag tag_ = TJObjectTag::Plain;
  // Methods of Methods() not yet stored as members (none removed or listed since).
  bool methodsPending_ : 1 = true;
  // Waiting in the work list of objects to destroy.
  bool queued_ : 1 = false;
  // On the owner list of the engine's factory.
  bool owned_ : 1 = false;
  // Has event names (RegisterEventName): a few native classes do, so they are kept aside.
  bool hasEventNames_ : 1 = false;
  // Of no native class: GetValue finds own members before anything else.
  bool plainReads_ : 1 = false;
  // GetValue of a name that is a declared method is TJObject's (see SetBaseReads).
  bool baseReads_ : 1 = false;
  // A lookup site remembers that the object lacks a name (RememberAbsence).
  bool absenceRemembered_ : 1 = false;
  // See Marked.
  bool marked_ : 1 = false;
  static std::atomic<std::uint64_t> absenceEpoch_;
};

// The prototype registered for a class name. It has no methods of its own and ends the
// prototype chain.
class TJPrototypeObject : public TJObject {
 public:
  TJPrototypeObject(TJBaseEngine* engine, TJValueList* args);
  ~TJPrototypeObject() override;
  const TJMethodTable* Methods() const override;
  bool GetValue(const TJString& name, TJValue& out, TJValueList* indexArgs = nullptr) override;
  void GetPropertyList(std::vector<TJString>& out) override;
  void ReleaseHeldValues() override;

  TJObject* Delegate() const noexcept { return delegate_; }
  void SetDelegate(TJObject* delegate);

 protected:
  void OnNotify(TJNotify* dying) override;

 private:
  TJObject* delegate_ = nullptr;
};

// A native class as the registry knows it.
struct TJClassInfo {
  TJObject* (*create)(TJBaseEngine* engine, TJValueList* args, TJRegistration registration) = nullptr;
  bool hasGlobalInstance = true;

  template <class T>
  static TJClassInfo Of() {
    return {[](TJBaseEngine* engine, TJValueList* args, TJRegistration registration) -> TJObject* {
              T* o = new T(engine, args);
              try {
                o->FinishConstruction(registration);
              } catch (...) {
                delete o;
                throw;
              }
              return o;
            },
            T::kHasGlobalInstance};
  }
};

// A plain object, as `new Object` makes one, made with room in its own block for the values
// of `members` members (an object literal's): they move to a block of their own only when
// the object outgrows it. Reference count 0 afterwards.
TJObject* NewPlainObject(TJBaseEngine* engine, std::size_t members);

// Creates a native object the way `new` does (reference count 0 afterwards).
template <class T>
T* NewObject(TJBaseEngine* engine, TJValueList* args = nullptr,
             TJRegistration registration = TJRegistration::Registered) {
  return static_cast<T*>(TJClassInfo::Of<T>().create(engine, args, registration));
}

}  // namespace scrivel
