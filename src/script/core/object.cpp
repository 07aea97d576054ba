/*
 * Implements the base script object: member access, native method tables, class identities and
 * destruction. A read tries declared properties, stored members, declared methods and then the
 * class's prototype; a write stops before the prototype. Native methods stay in shared tables
 * until something needs them as values, and methodsPending_ tells whether the table still counts.
 * Last releases go through a queue of the thread, which turns nested deaths into a loop.
 * Identities and literal class names are kept per thread, while event names share one table under
 * a mutex.
 */
#include "script/core/object.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <mutex>
#include <typeinfo>
#include <unordered_map>
#include <utility>

#include "script/core/base_engine.h"
#include "script/core/error_names.h"
#include "script/core/object_factory.h"

namespace scrivel {

namespace {

const TJString& ObjectClassName() {
  static const TJString name("Object");
  return name;
}

// Bounds prototype chains that class renaming could still close into a loop.
int prototypeDepth = 0;
// At this many nested prototype lookups GetValue reports the name as not found instead of
// recursing on.
constexpr int kMaxPrototypeDepth = 256;

// Objects whose last reference went while a destruction was running.
struct DeathRow {
  // Holds bare pointers, so an object deleted by another way must take itself out; queued_ on the
  // object tells whether it is in here.
  std::vector<TJObject*> waiting;
  bool destroying = false;
};
thread_local DeathRow deathRow;

// The event names of the objects that registered some, by object.
struct EventNames {
  std::mutex mutex;
  std::unordered_map<const TJObject*, std::vector<TJString>> byObject;
};
EventNames& EventNamesAside() {
  static auto* names = new EventNames;  // never destroyed: objects may die during static teardown
  return *names;
}

// Zero, or below zero for an object released while floating, but not the far negative
// count of an object already in its destructor.
bool Doomed(std::int32_t count) { return count == 0 || (count < 0 && count > INT32_MIN / 4); }

// A plain object with room for the values of N members right after its header: an object
// literal's values then share the object's block.
template <std::uint8_t N>
class TJObjectWithRoom final : public TJObject {
 public:
  TJObjectWithRoom(TJBaseEngine* engine, TJValueList*) : TJObject(engine) {
    // The member table finds the room by address alone, so nothing may come between the TJObject
    // part and room_.
    assert(static_cast<void*>(room_) == reinterpret_cast<char*>(static_cast<TJObject*>(this)) + sizeof(TJObject));
    MakePlainWithRoom(N);
  }

 private:
  // Raw bytes: no TJValue is constructed by declaring them.
  alignas(TJValue) [[maybe_unused]] unsigned char room_[N * sizeof(TJValue)];
};

// Past it, a literal's object takes a block for its values as other objects do.
constexpr std::size_t kMostRoom = 8;

template <std::size_t... I>
constexpr auto RoomyMakers(std::index_sequence<I...>) {
  using Maker = TJObject* (*)(TJBaseEngine*);
  return std::array<Maker, sizeof...(I)>{
      [](TJBaseEngine* engine) -> TJObject* { return NewObject<TJObjectWithRoom<I + 1>>(engine); }...};
}

// The key of an identity: the engine and the class name's text.
struct IdentityKey {
  TJBaseEngine* engine;
  // A view, not a copy: a key kept in the table must point at text that lives as long as its
  // entry.
  std::string_view name;
  bool operator==(const IdentityKey&) const = default;
};
struct IdentityKeyHash {
  std::size_t operator()(const IdentityKey& k) const noexcept {
    return std::hash<std::string_view>()(k.name) ^ std::hash<TJBaseEngine*>()(k.engine);
  }
};

}  // namespace

TJObject* NewPlainObject(TJBaseEngine* engine, std::size_t members) {
  static constexpr auto makers = RoomyMakers(std::make_index_sequence<kMostRoom>());
  // Three members take makers[2], which is TJObjectWithRoom<3>; none, or nine, give an ordinary
  // object.
  if (members == 0 || members > kMostRoom) return NewObject<TJObject>(engine);
  return makers[members - 1](engine);
}

void TJObject::MakePlainWithRoom(std::uint8_t room) noexcept {
  // The member table looks for the room right after itself.
  assert(reinterpret_cast<const char*>(&members_ + 1) == reinterpret_cast<const char*>(this) + sizeof(TJObject));
  // Set here because FinishConstruction sets them only for exactly TJObject, and an object with
  // room is of a derived type.
  plainReads_ = baseReads_ = true;
  members_.UseRoom(room);
}

// ---- TJMethodTable

TJMethodTable::TJMethodTable(std::initializer_list<Entry> entries, const TJMethodTable* inherited)
    : inherited_(inherited), filter_(inherited ? inherited->filter_ : 0) {
  // filter_ already holds the inherited table's bits, so one test speaks for the whole chain. They
  // are copied once: the inherited table must be filled before this one is built.
  for (const Entry& e : entries) Add(e.name, e.method);
}

void TJMethodTable::Add(std::string_view name, TJNativeMethod method) {
  TJString key(name);
  index_.Insert(key)->value = method;
  entries_.push_back({key, method});
  filter_ |= FilterBit(key);
}

TJNativeMethod TJMethodTable::Find(const TJString& name) const noexcept {
  // A clear bit proves that no table of the chain has the name. A set bit may come from another
  // name, so the search still decides.
  if (!(filter_ & FilterBit(name))) return nullptr;
  // The nearest table wins, so a derived class's method hides an inherited one of the same name.
  for (const TJMethodTable* t = this; t; t = t->inherited_) {
    if (auto* e = t->index_.Find(name)) return e->value;
  }
  return nullptr;
}

TJNativeMethod TJMethodTable::Find(std::string_view name) const noexcept {
  // Plain text skips the filter and searches the tables directly, in the same order.
  for (const TJMethodTable* t = this; t; t = t->inherited_) {
    if (auto* e = t->index_.Find(name)) return e->value;
  }
  return nullptr;
}

// Gives the table nearest to this one that declares the name, not the method itself; null when
// none does.
const TJMethodTable* TJMethodTable::FirstOwner(const TJString& name) const noexcept {
  for (const TJMethodTable* t = this; t; t = t->inherited_) {
    if (t->index_.Find(name)) return t;
  }
  return nullptr;
}

// ---- TJObject

const TJString& TJObject::LiteralClassName(std::string_view name) {
  // Never destroyed: objects may die during static teardown. Keys point at the names'
  // own bytes, which live as long as the table.
  thread_local auto* names = new std::unordered_map<std::string_view, TJString>;
  // Most objects made one after another are of one class: its name is tried first.
  thread_local const TJString* last = nullptr;
  // The pointer stays good while the map grows, since unordered_map never moves its elements.
  if (last && last->View() == name) return *last;
  auto it = names->find(name);
  if (it == names->end()) {
    TJString text(name);
    // Taken before the move below, so this relies on a moved TJString keeping its bytes where they
    // are.
    const std::string_view key = text.View();
    it = names->emplace(key, std::move(text)).first;
  }
  last = &it->second;
  return *last;
}

std::atomic<std::uint64_t> TJObject::absenceEpoch_{0};

// Every object starts out under the class name "Object"; derived constructors rename it
// afterwards.
TJObject::TJObject(TJBaseEngine* engine) : identity_(IdentityOf(engine, ObjectClassName())) {}

const TJObject::Identity* TJObject::IdentityOf(TJBaseEngine* engine, const TJString& className) {
  // Objects are made of a few classes at a time, their names mostly the texts kept for
  // the thread: a small cache by engine and text identity answers before the table.
  constinit thread_local const Identity* recent[16] = {};
  const std::uintptr_t slot = (reinterpret_cast<std::uintptr_t>(engine) >> 4) ^
                              (reinterpret_cast<std::uintptr_t>(className.Data()) >> 3);
  const Identity*& hit = recent[slot % std::size(recent)];
  // Engine and text address are both compared, so two classes sharing a slot only displace each
  // other. Equal text at another address merely misses, and the table then finds the same
  // identity.
  if (!hit || hit->engine != engine || hit->className.Data() != className.Data()) hit = FindIdentity(engine, className);
  return hit;
}

const TJObject::Identity* TJObject::FindIdentity(TJBaseEngine* engine, const TJString& className) {
  // Keys point at the names' own bytes, which live as long as their identity.
  thread_local auto* identities = new std::unordered_map<IdentityKey, const Identity*, IdentityKeyHash>;
  auto it = identities->find(IdentityKey{engine, className.View()});
  if (it == identities->end()) {
    const auto* identity = new Identity{engine, className};
    // The key views the identity's own name, not the argument's, whose text may be gone by the
    // next lookup.
    it = identities->emplace(IdentityKey{engine, identity->className.View()}, identity).first;
  }
  return it->second;
}

TJObject::~TJObject() {
  // Otherwise the queue would later delete this object a second time.
  if (queued_) std::erase(deathRow.waiting, this);  // destroyed directly (a factory reset)
  // Doomed takes only counts above INT32_MIN / 4; from INT32_MIN / 2 the few releases of a
  // teardown cannot climb or fall into its range.
  refCount_ = INT32_MIN / 2;  // releases from our own members during teardown must not delete again
  // Comes before the members are cleared, so that watchers meet an object that still has them.
  SendFreeNotifications();
  members_.Clear(this);
  if (hasEventNames_) {
    EventNames& aside = EventNamesAside();
    std::lock_guard lock(aside.mutex);
    aside.byObject.erase(this);
  }
  if (owned_) Engine()->Factory().RemoveObject(this);
  if (absenceRemembered_) absenceEpoch_.fetch_add(1, std::memory_order_relaxed);
}

const TJMethodTable* TJObject::Methods() const {
  // One table serves all objects that do not override this. hasOwnProperty is the same method as
  // hasKey, so it too answers for declared properties and methods.
  static const TJMethodTable table{{
      {"hasKey", &TJObject::DoHasKey},
      {"hasOwnProperty", &TJObject::DoHasKey},
      {"removeKey", &TJObject::DoRemoveKey},
      {"toString", &TJObject::DoToString},
      {"getKeys", &TJObject::DoGetKeys},
      {"getProperties", &TJObject::DoGetProperties},
      {"getMethods", &TJObject::DoGetMethods},
      {"valueOf", &TJObject::DoValueOf},
      {"getEvents", &TJObject::DoGetEvents},
  }};
  return &table;
}

void TJObject::FinishConstruction(TJRegistration registration) {
  // Must run after the most derived constructor has finished: during construction typeid would
  // name the base being built.
  if (typeid(*this) == typeid(TJObject)) plainReads_ = baseReads_ = true;
  RegisterMethods();
  RegisterConstants();
  if (Engine() && registration == TJRegistration::Registered) {
    TJObjectFactory& factory = Engine()->Factory();
    if (factory.NewObjectHook) factory.NewObjectHook(this);
    factory.AddObject(this);
  }
  // Whatever registration did to the count is dropped: the object leaves here with no references,
  // waiting for its first holder.
  refCount_ = 0;
}

void TJObject::ReleasedToZero(std::int32_t count) noexcept {
  if (Doomed(count)) Destroy(this);
}

// Only the outermost call empties the queue. If A holds B and B holds C, deleting A queues B, the
// loop deletes B, which queues C, and the loop goes on to C: the stack stays shallow however long
// the chain.
void TJObject::Destroy(TJObject* object) noexcept {
  DeathRow& row = deathRow;
  // An object can be picked up and released again while it waits; it must not stand in the queue
  // twice.
  if (object->queued_) return;
  if (row.destroying) {
    try {
      row.waiting.push_back(object);
      object->queued_ = true;
      return;
    } catch (...) {
      // No room to wait: destroy it on the spot.
    }
  }
  // False only when queueing failed above: then this object is deleted in place and the rest is
  // left to the outer call.
  const bool outermost = !row.destroying;
  row.destroying = true;
  delete object;
  if (!outermost) return;
  while (!row.waiting.empty()) {
    TJObject* next = row.waiting.back();
    row.waiting.pop_back();
    // Cleared before the delete, so the destructor does not search the queue for an entry already
    // taken out.
    next->queued_ = false;
    // Someone may have taken a reference while it waited.
    if (Doomed(next->refCount_)) delete next;
  }
  row.destroying = false;
}

bool TJObject::MaterializeMethod(const TJString& name) {
  const TJMethodTable* methods = Methods();
  TJNativeMethod m = methods ? methods->Find(name) : nullptr;
  if (!m) return false;
  // Each object gets a function value of its own, so a script that overwrites it changes no other
  // object. Callers check methodsPending_ first.
  members_.Put(this, name, MakeMethodValue(name, m));
  return true;
}

void TJObject::MaterializeMethods() {
  if (!methodsPending_) return;
  // From here on the tables are no longer asked: a method missing from the members is missing for
  // good.
  methodsPending_ = false;
  if (const TJMethodTable* methods = Methods()) {
    methods->ForEach([this](const TJString& name, TJNativeMethod m) {
      // Keeps what a script stored under a method's name, and methods already stored by an earlier
      // read.
      if (!members_.Has(name)) members_.Put(this, name, MakeMethodValue(name, m));
    });
  }
}

TJValue TJObject::MakeMethodValue(const TJString& name, TJNativeMethod method) {
  TJFunction f;
  f.name = name;
  f.kind = TJFunctionKind::Native;
  f.method = method;
  auto* impl = new TJFunctionImpl(std::move(f));
  impl->SetOwner(this);
  return TJValue::Function(impl);
}

bool TJObject::GetValue(const TJString& name, TJValue& out, TJValueList* indexArgs) {
  if (const TJPropertyTable* props = Properties()) {
    const TJPropertyInfo* p = props->Find(name);
    // A property without a reader, or whose reader returns false, lets the search go on to the
    // members.
    if (p && p->read && p->read(*this, out)) return true;
  }
  if (const TJValue* v = members_.Get(name)) {
    out = *v;
    return true;
  }
  if (methodsPending_ && MaterializeMethod(name)) {
    out = *members_.Get(name);
    return true;
  }
  if (!Engine() || prototypeDepth >= kMaxPrototypeDepth) return false;
  TJObject* proto = Engine()->Factory().GetPrototype(ClassName());
  ++prototypeDepth;
  bool found = false;
  // The depth must come back down on a throw too, or each error would shorten the chains allowed
  // later.
  try {
    found = proto->GetValue(name, out, indexArgs);
  } catch (...) {
    --prototypeDepth;
    throw;
  }
  --prototypeDepth;
  return found;
}

// The method table first: it turns most other names away at one bit of their hash.
TJNativeMethod TJObject::UnstoredMethod(const TJString& name, TJMethodMemory& memory) {
  if (!methodsPending_ || !baseReads_) return nullptr;
  const TJMethodTable* methods = Methods();
  const TJPropertyTable* props = Properties();
  // The answer is remembered by the two tables, not by the name, so a caller must use one memory
  // for one name only. A name that is also a declared property gives null, as GetValue asks
  // properties first.
  if (!memory.known || memory.methods != methods || memory.properties != props) {
    const TJNativeMethod method = methods ? methods->Find(name) : nullptr;
    memory = {true, methods, props, method && !(props && props->Find(name)) ? method : nullptr};
  }
  // Asked on every call, because stored members differ between objects of the same class and
  // change over time.
  return memory.method && !members_.Has(name) ? memory.method : nullptr;
}

// Returns false when the object has nothing by this name yet, and PutMember then creates the
// member. Prototypes are not asked, so a write never changes one shared through them.
bool TJObject::SetValue(const TJString& name, const TJValue& value, TJValueList* indexArgs) {
  if (const TJPropertyTable* props = Properties()) {
    const TJPropertyInfo* p = props->Find(name);
    if (p && p->write && p->write(*this, value)) return true;
  }
  if (TJValue* slot = members_.Find(name)) {
    members_.Assign(this, slot, value);
    return true;
  }
  // Assigning to a declared method not yet stored counts as overwriting an existing member, on
  // this object alone.
  if (methodsPending_ && MaterializeMethod(name)) {
    members_.Put(this, name, value);
    return true;
  }
  return false;
}

void TJObject::GetMember(const TJString& name, TJIndexMode mode, TJValue& out, TJValueList* indexArgs) {
  if (GetValue(name, out, indexArgs)) return;
  // The same failed lookup is a key error for an index access and a name error otherwise.
  throw EJThrow(mode == TJIndexMode::Index ? errors::kKeyError : errors::kNameError, name.Std());
}

void TJObject::PutMember(const TJString& name, const TJValue& value, TJValueList* indexArgs, TJIndexMode mode) {
  if (!SetValue(name, value, indexArgs)) members_.Put(this, name, value);
}

bool TJObject::GetIndexedValue(const TJValue& key, TJValue& out, TJValueList* indexArgs) {
  // Keys are looked up by their text, so a value and its text form reach the same member.
  return GetValue(key.ToString(), out, indexArgs);
}

void TJObject::PutIndexedValue(const TJValue& key, const TJValue& value, TJValueList* indexArgs) {
  PutMember(key.ToString(), value, indexArgs, TJIndexMode::Index);
}

bool TJObject::HasKey(const TJString& name) {
  if (const TJPropertyTable* props = Properties()) {
    const TJPropertyInfo* p = props->Find(name);
    // Events do not count as keys. Names that only the prototype knows are not reported either.
    if (p && p->kind != TJPropertyKind::Event) return true;
  }
  if (members_.Has(name)) return true;
  if (!methodsPending_) return false;
  const TJMethodTable* methods = Methods();
  return methods && methods->Find(name);
}

bool TJObject::RemoveKey(const TJString& name) {
  // Stores all methods first and so ends the use of the table; otherwise a removed method would
  // come back at the next read.
  MaterializeMethods();
  return members_.Remove(this, name);
}

void TJObject::DefineMember(const TJString& name, const TJValue& value) { members_.Put(this, name, value); }

void TJObject::RegisterMethod(const TJString& name, TJNativeMethod method) {
  members_.Put(this, name, MakeMethodValue(name, method));
}

void TJObject::RegisterEventName(const TJString& name) {
  EventNames& aside = EventNamesAside();
  std::lock_guard lock(aside.mutex);
  auto& list = aside.byObject[this];
  // Tells the destructor to erase the entry; left behind, it would pass its names to a later
  // object at the same address.
  hasEventNames_ = true;
  auto it = std::lower_bound(list.begin(), list.end(), name,
                             [](const TJString& a, const TJString& b) { return a.View() < b.View(); });
  // The list stays sorted by text, and a name registered twice is kept once.
  if (it == list.end() || !(*it == name)) list.insert(it, name);
}

void TJObject::ClearMembers() {
  members_.Clear(this);
  // Makes the declared methods readable again, even after ClearAllMembers or a removal had
  // switched them off.
  methodsPending_ = true;
  RegisterMethods();
  RegisterConstants();
}

void TJObject::ClearAllMembers() {
  members_.Clear(this);
  // Declared methods go as well: without this the table would still answer for them.
  methodsPending_ = false;
}

void TJObject::ClearDataMembers() {
  MaterializeMethods();
  members_.RemoveIf(this, [](const TJString&, const TJValue& value) { return !value.IsFunction(); });
}

void TJObject::ReleaseHeldValues() { ClearAllMembers(); }

const TJMemberTable& TJObject::Members() {
  // Callers see the methods as members too, at the price of storing all of them in this object.
  MaterializeMethods();
  return members_;
}

void TJObject::ListMembers(std::vector<TJString>& out, std::uint32_t include, std::uint32_t exclude) {
  out.clear();
  const auto wanted = [&](TJValueType type) {
    const std::uint32_t bit = KindBit(type);
    // A nonzero include decides alone and exclude is ignored; with both zero everything is listed.
    return include ? (include & bit) != 0 : (exclude & bit) == 0;
  };
  members_.ForEach([&](const TJString& key, const TJValue& value) {
    if (wanted(value.Type())) out.push_back(key);
  });
  // Declared methods not yet stored are listed where they would stand as members, without
  // storing them: for-in over plain objects (which skips functions) must not pay for them.
  const TJMethodTable* methods = methodsPending_ && wanted(vtFunction) ? Methods() : nullptr;
  if (!methods) return;
  std::vector<TJString> pending;
  methods->ForEach([&](const TJString& name, TJNativeMethod) {
    if (!members_.Has(name)) pending.push_back(name);
  });
  const auto before = [](const TJString& a, const TJString& b) { return TJMemberTable::KeyBefore(a, b); };
  std::sort(pending.begin(), pending.end(), before);
  const auto middle = static_cast<std::ptrdiff_t>(out.size());
  out.insert(out.end(), pending.begin(), pending.end());
  // Merging needs both halves in KeyBefore order, so this counts on the member table visiting its
  // keys in that order.
  std::inplace_merge(out.begin(), out.begin() + middle, out.end(), before);
}

TJString TJObject::ToString(const TJValue* arg) { return TJString("[object " + ClassName() + "]"); }

TJValue TJObject::ValueOf() { return TJValue::Object(this); }

void TJObject::GetPropertyList(std::vector<TJString>& out) {
  // Data members come first, then the published properties, appended without sorting them in.
  ListMembers(out, 0, KindBit(vtFunction));
  if (const TJPropertyTable* props = Properties()) {
    const auto& names = props->PublishedNames();
    out.insert(out.end(), names.begin(), names.end());
  }
}

void TJObject::GetMethodList(std::vector<TJString>& out) { ListMembers(out, KindBit(vtFunction), 0); }

void TJObject::GetEventList(std::vector<TJString>& out) {
  out.clear();
  if (!hasEventNames_) return;
  EventNames& aside = EventNamesAside();
  std::lock_guard lock(aside.mutex);
  // Copied under the lock, so the caller can walk the list without holding it.
  out = aside.byObject[this];
}

void TJObject::CallEvent(std::string_view prefix, const TJString& name, TJValue& result, TJValueList* args) {
  result.Clear();
  if (!Engine()) return;
  TJValue handler;
  // Without a prefix the handler is this object's own member, and a missing one raises a key
  // error. With one it is a variable, "btn" and "Click" giving "btnClick", and a missing one
  // leaves the result empty.
  if (prefix.empty()) {
    GetMember(name, TJIndexMode::Index, handler);
  } else if (!Engine()->LookupVariable(TJString(std::string(prefix) + name.Std()), handler)) {
    return;
  }
  if (!handler.IsFunction() && !handler.IsStringLike()) return;
  // The handler may drop the last reference to us; stay alive until it returns.
  AddRef();
  try {
    result = Engine()->CallValue(handler, args, this);
  } catch (...) {
    Release();
    throw;
  }
  Release();
}

// Tells only that the name has some value, which CallEvent may still pass over if it is neither
// function nor text.
bool TJObject::CanCallEvent(const TJString& name) {
  if (!Engine() || !Engine()->IsAlive()) return false;
  TJValue v;
  return GetValue(name, v);
}

// ---- base methods

void TJObject::DoHasKey(TJValueList* args, TJValue& result) {
  // Called without an argument, the answer is false rather than an error.
  result.SetBool(ArgCount(args) > 0 && HasKey(args->Get(0).ToString()));
}

void TJObject::DoRemoveKey(TJValueList* args, TJValue& result) {
  result.SetBool(ArgCount(args) > 0 && RemoveKey(args->Get(0).ToString()));
}

void TJObject::DoToString(TJValueList* args, TJValue& result) {
  result.SetString(ToString(ArgCount(args) > 0 ? &args->Get(0) : nullptr));
}

void TJObject::ReturnNames(const std::vector<TJString>& names, TJValue& result) {
  TJValueList items;
  for (const TJString& n : names) items.AddString(n);
  // Arrays come from the engine; an object without one returns a null object.
  result.SetObject(Engine() ? Engine()->NewArray(items) : nullptr);
}

void TJObject::DoGetKeys(TJValueList* args, TJValue& result) {
  std::vector<TJString> names;
  // Functions are listed here too, unlike in getProperties.
  ListMembers(names, 0, 0);
  if (const TJPropertyTable* props = Properties()) {
    const auto& published = props->PublishedNames();
    names.insert(names.end(), published.begin(), published.end());
  }
  ReturnNames(names, result);
}

void TJObject::DoGetProperties(TJValueList* args, TJValue& result) {
  std::vector<TJString> names;
  GetPropertyList(names);
  ReturnNames(names, result);
}

void TJObject::DoGetMethods(TJValueList* args, TJValue& result) {
  std::vector<TJString> names;
  GetMethodList(names);
  ReturnNames(names, result);
}

void TJObject::DoValueOf(TJValueList* args, TJValue& result) { result = ValueOf(); }

void TJObject::DoGetEvents(TJValueList* args, TJValue& result) {
  std::vector<TJString> names;
  GetEventList(names);
  ReturnNames(names, result);
}

// ---- TJPrototypeObject

TJPrototypeObject::TJPrototypeObject(TJBaseEngine* engine, TJValueList*) : TJObject(engine) {
  SetClassName("Prototype");
  SetTag(TJObjectTag::Prototype);
}

// Gives up both the reference and the watch, as a watcher that dies first must.
TJPrototypeObject::~TJPrototypeObject() { SetDelegate(nullptr); }

// A prototype offers no native methods, so the base ones are not found on it as if they were
// script members.
const TJMethodTable* TJPrototypeObject::Methods() const { return nullptr; }

bool TJPrototypeObject::GetValue(const TJString& name, TJValue& out, TJValueList*) {
  // The search ends here: neither declared properties nor a further prototype is asked.
  if (const TJValue* v = Members().Get(name)) {
    out = *v;
    return true;
  }
  return false;
}

// Includes functions, which the base class leaves out of its property list.
void TJPrototypeObject::GetPropertyList(std::vector<TJString>& out) { ListMembers(out, 0, 0); }

void TJPrototypeObject::ReleaseHeldValues() {
  SetDelegate(nullptr);
  TJObject::ReleaseHeldValues();
}

void TJPrototypeObject::SetDelegate(TJObject* delegate) {
  if (delegate == delegate_) return;
  // The new delegate is taken before the old one is let go, so an object kept alive only through
  // the old one survives the change.
  if (delegate) {
    delegate->AddWatcher(this);
    delegate->AddRef();
  }
  TJObject* old = delegate_;
  delegate_ = delegate;
  if (old) {
    // Comes before Release, which may delete the old delegate. delegate_ already points elsewhere
    // by then, so code run by that deletion does not find the dying object here.
    old->RemoveWatcher(this);
    old->Release();
  }
}

void TJPrototypeObject::OnNotify(TJNotify* dying) {
  // Only forgets the pointer: the delegate is already being destroyed, so there is no reference
  // left to release.
  if (static_cast<TJNotify*>(delegate_) == dying) delegate_ = nullptr;
}

}  // namespace scrivel
