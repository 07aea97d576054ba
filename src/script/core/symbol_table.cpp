/*
 * Resolves script names through a chain of scopes. Each table is asked for a variable first and
 * then for a member of its `this` object, before the walk moves to the parent and, at function
 * tables, to their running activation. Places found in long-lived scopes are remembered in the
 * caller's lookup cache together with the epoch. Activations come from a pool and own their `this`
 * by reference, while long-lived tables only watch theirs. Dropping a value may run code that
 * comes back here, so entries leave their list before they are released.
 */
#include "script/core/symbol_table.h"

#include <utility>

#include "script/core/error_names.h"
#include "script/core/exceptions.h"
#include "script/core/member_table.h"
#include "script/core/object.h"
#include "script/core/object_factory.h"

namespace scrivel {


std::atomic<std::uint64_t> TJLocalSymbolTable::epoch_{1};

// Flattened: an activation's clearing is a handful of steps, each a call otherwise.
[[gnu::flatten]] void TJSymbolTablePool::Give(TJLocalSymbolTable* t) {
  t->ClearForReuse();
  t->parent_ = nullptr;
  t->isChild_ = false;
  t->nextSibling_ = nullptr;
  // Bounds what the pool retains: at most 256 spare tables, and none whose variable list has grown
  // past 64 places, so one huge activation does not hold its memory for good.
  if (free_.tables.size() < 256 && t->vars_.capacity() <= 64) {
    free_.tables.push_back(t);
  } else {
    delete t;
  }
}

TJSymbolTablePool::FreeTables::~FreeTables() {
  for (TJLocalSymbolTable* t : tables) delete t;
}

TJLocalSymbolTable* TJSymbolTablePool::Make() {
  auto* t = new TJLocalSymbolTable();
  // Must be set before the table gets a `this`: the flag decides both how SetThisObject takes hold
  // of the object and how it lets go.
  t->transient_ = true;
  return t;
}

std::vector<TJLocalSymbolTable*>& TJLocalSymbolTable::Registry() {
  // Never freed, so a table destroyed late during program exit can still take itself off the list.
  static auto* registry = new std::vector<TJLocalSymbolTable*>();
  return *registry;
}

TJLocalSymbolTable::TJLocalSymbolTable(Kind kind) : kind_(kind) {
  std::vector<TJLocalSymbolTable*>& registry = Registry();
  registrySlot_ = registry.size();
  registry.push_back(this);
}

TJLocalSymbolTable::~TJLocalSymbolTable() {
  TJLocalSymbolTable::Clear();
  std::vector<TJLocalSymbolTable*>& registry = Registry();
  // The last table fills the gap, which keeps removal constant in time. With three tables,
  // destroying the one in slot 0 moves the table from slot 2 there and sets its registrySlot_ to
  // 0. If the dying table is itself the last, it is merely assigned to itself.
  registry[registrySlot_] = registry.back();
  registry[registrySlot_]->registrySlot_ = registrySlot_;
  registry.pop_back();
}

TJVariable* TJLocalSymbolTable::FindIndexed(const TJString& name) noexcept {
  auto [it, end] = index_->equal_range(name.Hash());
  for (; it != end; ++it) {
    TJVariable& v = vars_[it->second];
    // Different names can share a hash, so each candidate's name is compared as well.
    if (v.name == name) return &v;
  }
  return nullptr;
}


// Rebuilds everything from the list. After a removal neither part can be patched simply: later
// variables have moved down a position, and a name bit may be shared by several variables.
void TJLocalSymbolTable::Reindex() {
  nameBits_ = 0;
  for (const TJVariable& v : vars_) nameBits_ |= NameBit(v.hash);
  if (vars_.size() < kIndexThreshold) {
    index_.reset();
    return;
  }
  if (!index_) index_ = std::make_unique<std::unordered_multimap<std::uint32_t, std::uint32_t>>();
  index_->clear();
  for (std::uint32_t i = 0; i < vars_.size(); ++i) index_->emplace(vars_[i].hash, i);
}

// With an index in place one new entry is enough. Without one, Reindex creates it as soon as the
// list reaches kIndexThreshold.
void TJLocalSymbolTable::IndexLast() {
  if (index_)
    index_->emplace(vars_.back().hash, static_cast<std::uint32_t>(vars_.size() - 1));
  else
    Reindex();
}

TJVariable* TJLocalSymbolTable::Define(const TJString& name, const TJValue& value, TJLookupCache* cache) {
  if (TJVariable* v = FindVariable(name, cache)) {
    Assign(v, value);
    return v;
  }
  Changed();
  TJVariable& added = AppendVariable(name, value);
  // A position is stored rather than an address, because appending may move the list.
  if (cache) cache->index = static_cast<std::uint32_t>(vars_.size() - 1);
  return &added;
}

// Mostly the first declaration in a fresh activation of another function: the name is new
// to the table then, and its hash class among the variables' usually tells so at once.
void TJLocalSymbolTable::DefineNew(const TJString& name, TJValue&& value, TJLookupCache* cache) {
  if (TJVariable* v = FindVariable(name)) {
    if (cache) cache->index = static_cast<std::uint32_t>(v - vars_.data());
    Assign(v, std::move(value));
    return;
  }
  Changed();
  AppendVariable(name, std::move(value));
  if (cache) cache->index = static_cast<std::uint32_t>(vars_.size() - 1);
}

bool TJLocalSymbolTable::RemoveVariable(const TJString& name) {
  TJVariable* v = FindVariable(name);
  if (!v) return false;
  Changed();
  // The value is taken out now but dropped only at the end, when list, index and name bits agree
  // again and code run by the drop sees a consistent table.
  TJValue old(std::move(v->value));
  vars_.erase(v);
  Reindex();
  Unhold(old);
  return true;
}

void TJLocalSymbolTable::ClearForReuse() {
  while (firstChild_) RemoveChild();
  if (this_) std::exchange(this_, nullptr)->Release();  // a pooled table holds its `this` by reference
  ClearTemps();
  // A table that has an index goes through ClearVariables, which discards the index too; the loop
  // below leaves an index untouched.
  if (index_) return ClearVariables();
  // The newest first, each out of the list before its value goes, as in ClearVariables.
  while (!vars_.empty()) {
    TJValue old(std::move(vars_.back().value));
    vars_.RetireLast();
    Unhold(old);
  }
  nameBits_ = 0;
}

void TJLocalSymbolTable::ClearVariables() {
  Changed();
  // The list is read afresh on each turn, so variables added by code that runs while a value is
  // dropped are cleared as well.
  while (!vars_.empty()) {
    TJValue old(std::move(vars_.back().value));
    vars_.pop_back();
    Unhold(old);
  }
  nameBits_ = 0;
  index_.reset();
}

// Finds `name` on the `this` object. A non-null `fetch` marks a read: an automation member is then
// read at once into it, and the place is returned as fetched. Other objects only report that they
// have the key, and the caller gets or puts the member.
TJLocalSymbolTable::Place TJLocalSymbolTable::ProbeThis(const TJString& name, TJLookupCache* cache, TJValue* fetch) {
  TJObject* o = this_;
  if (fetch && o->Tag() == TJObjectTag::Automation) {
    // Only names the server knows: an automation object would take any other for a method.
    if (!o->HasKey(name)) return {};
    try {
      o->GetMember(name, TJIndexMode::Member, *fetch);
      return {nullptr, nullptr, o, true};
    } catch (const EJThrow&) {
      // A member that is known but fails to read counts as not found, so the search goes on in the
      // outer scopes.
      return {};
    }
  }
  if (o->HasKey(name)) return {nullptr, nullptr, o};
  // Only objects whose keys follow their members are ever remembered; an automation
  // object answers reads by itself, whatever its keys say.
  if (cache && o->Tag() != TJObjectTag::Automation && o->KeysFollowMembers()) {
    cache->object[cache->next] = o;
    cache->shape[cache->next] = o->ShapeKey();
    cache->absenceEpoch[cache->next] = o->RememberAbsence();
    // Two absences are remembered in turn: the first goes to entry 0, the second to entry 1, and a
    // third overwrites entry 0.
    cache->next ^= 1;
  }
  return {};
}

inline TJLocalSymbolTable::Place TJLocalSymbolTable::Probe(const TJString& name, TJLookupCache* cache, TJValue* fetch) {
  // A variable hides a member of the same name on `this`.
  if (TJVariable* v = FindVariable(name, cache)) return {this, v};
  if (!this_ || ThisKnownToLack(cache)) return {};
  return ProbeThis(name, cache, fetch);
}

// Visits `start` and its parents until `visit` returns true. `from` is the table the walk has just
// left. At a function table the newest activation is visited before the table itself, except when
// the walk came out of one of its own activations. For a function nested in a running one the
// order is: its activation, its table, the outer activation, the outer table.
template <class F>
bool TJLocalSymbolTable::WalkFrom(TJLocalSymbolTable* start, const TJLocalSymbolTable* from, F&& visit) {
  for (TJLocalSymbolTable* t = start; t; from = t, t = t->parent_) {
    const bool fromOwnChild = from && from->isChild_ && from->parent_ == t;
    if (t->kind_ != Kind::Local && !fromOwnChild && t->firstChild_ && visit(t->firstChild_)) return true;
    if (visit(t)) return true;
  }
  return false;
}

void TJLocalSymbolTable::Remember(TJLookupCache& cache, const TJLocalSymbolTable* start, bool fromOwnChild,
                                  const Place& place) {
  // Only an object whose keys follow its members can be trusted to keep a name while its
  // shape stays.
  if (place.owner && (place.owner->Tag() == TJObjectTag::Automation || !place.owner->KeysFollowMembers())) return;
  cache.epoch = Epoch();
  cache.start = start;
  // The same start can give two different walks: one that came out of the table's own activation
  // does not visit an activation there again, while any other does.
  cache.fromOwnChild = fromOwnChild;
  cache.table = place.variable ? place.table : nullptr;
  cache.slot = place.variable ? static_cast<std::uint32_t>(place.variable - place.table->vars_.data()) : 0;
  cache.owner = place.owner;
  cache.ownerShape = place.owner ? place.owner->ShapeKey() : 0;
}

// The running scope is probed every time. What lies beyond it changes rarely when it is
// only long-lived scopes: an activation or `with` scope directly below a function table
// (or namespace) continues there; a namespace or the root starts at itself. The place
// found there is remembered unless the walk passed a short-lived scope, a function table
// whose running activation it would visit, or an object that lacked the name (each may
// gain it unnoticed).
inline TJLocalSymbolTable::Place TJLocalSymbolTable::Locate(const TJString& name, TJLookupCache* cache,
                                                            TJValue* fetch) {
  if (cache && isChild_ && parent_->kind_ != Kind::Local) {
    if (const Place own = Probe(name, cache, fetch); own.Found()) return own;
    if (const Place recalled = Recall(*cache, parent_, true); recalled.Found()) return recalled;
    return LocateRemembering(name, *cache, fetch, parent_, this);
  }
  if (cache && (kind_ == Kind::Global || kind_ == Kind::Root)) {
    if (const Place recalled = Recall(*cache, this, false); recalled.Found()) return recalled;
    return LocateRemembering(name, *cache, fetch, this, nullptr);
  }
  // What remains is walked in full and its place is not remembered: scopes inside another local
  // scope, function tables, and lookups without a cache.
  Place found;
  WalkFrom(this, nullptr, [&](TJLocalSymbolTable* t) {
    found = t->Probe(name, cache, fetch);
    return found.Found();
  });
  return found;
}

TJLocalSymbolTable::Place TJLocalSymbolTable::LocateRemembering(const TJString& name, TJLookupCache& cache,
                                                                TJValue* fetch, TJLocalSymbolTable* start,
                                                                const TJLocalSymbolTable* from) {
  Place found;
  bool lasting = true;
  WalkFrom(start, from, [&](TJLocalSymbolTable* t) {
    // `start` may be a function table, because the activation the walk came from has already been
    // probed. Any further function table may have a running activation of its own.
    if (t->kind_ == Kind::Local || (t != start && t->kind_ == Kind::Function)) lasting = false;
    found = t->Probe(name, &cache, fetch);
    if (found.Found()) return true;
    // Reached only when this object lacked the name. An object that supplied it does no harm,
    // since Remember stores its shape along with the place.
    if (t->this_) lasting = false;
    return false;
  });
  if (found.Found() && lasting) Remember(cache, start, from != nullptr, found);
  return found;
}

bool TJLocalSymbolTable::LookupFurther(const TJString& name, TJValue& out, TJLookupCache* cache) {
  // Passing `out` lets an automation member be read during the search; `fetched` then prevents a
  // second read below.
  const Place p = Locate(name, cache, &out);
  if (p.variable)
    out = p.variable->value;
  else if (p.owner && !p.fetched)
    p.owner->GetMember(name, TJIndexMode::Member, out);
  return p.Found();
}

bool TJLocalSymbolTable::AssignFurther(const TJString& name, const TJValue& value, TJLookupCache* cache) {
  // The null `fetch` keeps the search from reading an automation member that is about to be
  // written.
  const Place p = Locate(name, cache, nullptr);
  if (p.variable)
    p.table->Assign(p.variable, value);
  else if (p.owner)
    p.owner->PutMember(name, value);
  return p.Found();
}

// Also null when the name is a member of some `this` object, since such a member has no variable.
TJVariable* TJLocalSymbolTable::SlotFurther(const TJString& name, TJLookupCache* cache) {
  return Locate(name, cache, nullptr).variable;
}

void TJLocalSymbolTable::DefineLocal(const TJString& name, const TJValue& value, TJLookupCache* cache) {
  Define(name, value, cache);
}

TJFunctionSymbolTable* TJLocalSymbolTable::NearestFunctionTable() noexcept {
  for (TJLocalSymbolTable* t = this; t; t = t->parent_) {
    // The cast trusts kind_ alone: a table constructed with a kind other than Local must be a
    // TJFunctionSymbolTable.
    if (t->kind_ != Kind::Local) return static_cast<TJFunctionSymbolTable*>(t);
  }
  return nullptr;
}

TJGlobalSymbolTable* TJLocalSymbolTable::NearestGlobalTable() noexcept {
  for (TJLocalSymbolTable* t = this; t; t = t->parent_) {
    if (t->kind_ == Kind::Global || t->kind_ == Kind::Root) return static_cast<TJGlobalSymbolTable*>(t);
  }
  return nullptr;
}

void TJLocalSymbolTable::DefineGlobal(const TJString& name, const TJValue& value) {
  // Without a global table on the chain the variable lands in this table.
  TJLocalSymbolTable* t = NearestGlobalTable();
  (t ? t : this)->Define(name, value);
}

void TJLocalSymbolTable::DefineStatic(const TJString& name, const TJValue& value) {
  TJLocalSymbolTable* t = NearestFunctionTable();
  if (!t) t = this;
  // Only the first declaration sets the value. If a static starts at 0 and has been counted up to
  // 3, the next activation that declares it with 0 still finds 3.
  if (!t->FindVariable(name)) t->Define(name, value);
}

TJLocalSymbolTable* TJLocalSymbolTable::MakeChild(const TJLocalSymbolTable* captured, TJObject* thisObject) {
  TJLocalSymbolTable* child = TJSymbolTablePool::Take();
  // The variables are copied, so assigning one in the child leaves the captured table unchanged;
  // objects they refer to remain shared.
  if (captured) child->CopyFrom(*captured);
  child->EnterBelow(this, thisObject);
  return child;
}

void TJLocalSymbolTable::Discard(TJLocalSymbolTable* activation) { TJSymbolTablePool::Give(activation); }

void TJLocalSymbolTable::RemoveChild() {
  TJLocalSymbolTable* child = firstChild_;
  if (!child) return;
  ChildrenChanged();
  // Unlinked before it is given back, because emptying it may run code that must not find it as
  // the running activation.
  firstChild_ = child->nextSibling_;
  TJSymbolTablePool::Give(child);
}

void TJLocalSymbolTable::CopyFrom(const TJLocalSymbolTable& other) {
  for (const TJVariable& v : other.vars_) {
    // Names already present keep their own values.
    if (!FindVariable(v.name)) Define(v.name, v.value);
  }
}

void TJLocalSymbolTable::SetThisObject(TJObject* object) {
  if (object == this_) return;
  Changed();
  // Activations and `with` scopes live only while their code runs: they keep their
  // `this` alive with a reference. Long-lived tables watch it instead.
  if (object) transient_ ? static_cast<void>(object->AddRef()) : object->AddWatcher(this);
  // By now the new object is held, and the old one is let go only after this_ has changed, so code
  // run by that release sees the new `this`.
  TJObject* old = this_;
  this_ = object;
  if (old) transient_ ? static_cast<void>(old->Release()) : old->RemoveWatcher(this);
}

TJObject* TJLocalSymbolTable::FindThisFurther() const noexcept {
  for (const TJLocalSymbolTable* t = parent_; t; t = t->parent_) {
    if (t->this_) return t->this_;
  }
  return nullptr;
}

void TJLocalSymbolTable::AddTemp(TJObject* object, TJTakeRef take) {
  if (!object) return;
  temps_.push_back(object);
  // Without TJTakeRef::Yes the caller's own reference passes to the list. Either way ReleaseTemps
  // gives up exactly one reference per entry.
  if (take == TJTakeRef::Yes) object->AddRef();
}

void TJLocalSymbolTable::ReleaseTemps() noexcept {
  // The newest first, and each out of the list before it goes: a release may run code
  // that adds temporaries.
  while (!temps_.empty()) {
    TJObject* o = temps_.back();
    temps_.pop_back();
    if (o) o->Release();
  }
}

// Lets go of objects that belong to `factory`. Temporaries are replaced by null rather than
// erased, which keeps the list steady during the loop; ReleaseTemps skips the nulls.
void TJLocalSymbolTable::ForgetReferencedObjectsOf(const TJObjectFactory& factory) noexcept {
  for (TJObject*& o : temps_) {
    if (o && factory.Owns(o)) std::exchange(o, nullptr)->Release();
  }
  if (!transient_) return;  // the rest is watched
  for (TJVariable& v : vars_) {
    if (!v.value.IsObject() || !factory.Owns(v.value.ObjectValue())) continue;
    // The pointer is saved because clearing the value loses it, and the variable must no longer
    // name the object when the reference goes.
    TJObject* o = v.value.ObjectValue();
    v.value.Clear();
    o->Release();
  }
  if (this_ && factory.Owns(this_)) std::exchange(this_, nullptr)->Release();
}

void TJLocalSymbolTable::ForgetObjects(const TJObjectFactory& factory) noexcept {
  // The registry also reaches tables that hang on no parent chain, such as spare ones in the pool.
  for (TJLocalSymbolTable* t : Registry()) t->ForgetReferencedObjectsOf(factory);
}

void TJLocalSymbolTable::Clear() {
  while (firstChild_) RemoveChild();
  SetThisObject(nullptr);
  ClearTemps();
  ClearVariables();
}

// Called when a watched object dies. Its pointers are only cleared, not released, as watching
// takes no reference. A variable that held it stays defined with an empty value, so its name still
// hides outer ones.
void TJLocalSymbolTable::OnNotify(TJNotify* dying) {
  if (static_cast<TJNotify*>(this_) == dying) {
    this_ = nullptr;
    Changed();
  }
  for (TJVariable& v : vars_) {
    if (v.value.IsObject() && static_cast<TJNotify*>(v.value.ObjectValue()) == dying) v.value.Clear();
  }
}

// ---- function tables

TJFunctionSymbolTable* TJFunctionTables::Find(const void* statement) const {
  auto it = registry_.find(statement);
  return it == registry_.end() ? nullptr : it->second;
}

TJFunctionSymbolTable* TJFunctionTables::Table(const void* outer, const void* statement) {
  if (TJFunctionSymbolTable* t = Find(statement)) return t;
  auto table = std::make_unique<TJFunctionSymbolTable>();
  TJFunctionSymbolTable* t = table.get();
  // The outer function's table has to exist already. Otherwise the parent is null and lookups from
  // here end at this table.
  t->SetParent(outer ? Find(outer) : nullptr);
  Adopt(statement, std::move(table));
  return t;
}

void TJFunctionTables::Adopt(const void* statement, std::unique_ptr<TJFunctionSymbolTable> table) {
  // The registry only points, while owned_ keeps the table alive. Adopting another table for the
  // same statement redirects Find, but the earlier table lives on until Clear, so pointers to it
  // hold.
  registry_[statement] = table.get();
  owned_.push_back(std::move(table));
}

void TJFunctionTables::Clear() {
  // All tables are emptied before the first is freed, because a value dropped here may run code
  // that follows parent pointers into another table.
  for (auto& t : owned_) t->Clear();
  registry_.clear();
  owned_.clear();
}

// ---- root

TJRootSymbolTable::~TJRootSymbolTable() { TJRootSymbolTable::Clear(); }

TJGlobalSymbolTable* TJRootSymbolTable::AddNamespace(const TJString& name, const void* unitStatement) {
  auto ns = std::make_unique<TJGlobalSymbolTable>();
  TJGlobalSymbolTable* t = ns.get();
  t->SetParent(this);
  tables_.Adopt(unitStatement, std::move(ns));
  bool inserted = false;
  auto* e = namespaces_.Insert(name, &inserted);
  // The first namespace of a name remains the one GetNamespace returns. A later one is still
  // created, returned here and found through its unit statement.
  if (inserted) e->value = t;
  return t;
}

TJGlobalSymbolTable* TJRootSymbolTable::GetNamespace(const TJString& name) const {
  if (auto* e = namespaces_.Find(name)) return e->value;
  throw EJThrow(errors::kNameError, "namespace not found: " + name.Std());
}

void TJRootSymbolTable::Clear() {
  // The root's own variables go first, while the function tables and namespaces still exist for
  // code run by their release. namespaces_ merely points at tables owned by tables_, so the two
  // are emptied together.
  TJLocalSymbolTable::Clear();
  tables_.Clear();
  namespaces_.Clear();
}

}  // namespace scrivel
