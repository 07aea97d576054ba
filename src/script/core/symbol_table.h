#pragma once
// Scopes. Every scope is a TJLocalSymbolTable: activations of calls and `with` scopes are
// plain ones; each function or class statement has a TJFunctionSymbolTable (its statics,
// parent of its activations); each executed unit a TJGlobalSymbolTable (its namespace);
// the engine one TJRootSymbolTable (the unit functions, and the registry that owns every
// function table and namespace).
//
// Variables are not visible to scripts as a collection, so they are kept for speed: a
// flat array searched by cached name hash, indexed once it grows. Object values of
// long-lived tables hold a reference and a destruction watch, as in member tables. Those of
// activations and `with` scopes (from TJSymbolTablePool), and every table's temporaries,
// hold a reference alone: nothing but a factory's reset destroys a referenced object, and
// the reset makes every table forget those of its objects first (ForgetObjects).

#include <atomic>
#include <concepts>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "script/core/byte_string.h"
#include "script/core/hash_table.h"
#include "script/core/lookup_cache.h"
#include "script/core/notify.h"
#include "script/core/object.h"
#include "script/core/value.h"
#include "script/core/value_list.h"
#include "script/core/variable_list.h"

namespace scrivel {

class TJObject;
class TJObjectFactory;
class TJFunctionSymbolTable;
class TJGlobalSymbolTable;

class TJLocalSymbolTable : public TJNotify {
 public:
  enum class Kind : std::uint8_t { Local, Function, Global, Root };

  TJLocalSymbolTable() : TJLocalSymbolTable(Kind::Local) {}
  ~TJLocalSymbolTable() override;

  // Every table lets go of what it holds by reference alone of the objects of `factory`,
  // which its reset destroys whatever their references; a script then reads undefined.
  static void ForgetObjects(const TJObjectFactory& factory) noexcept;

  Kind TableKind() const noexcept { return kind_; }
  TJLocalSymbolTable* Parent() const noexcept { return parent_; }
  void SetParent(TJLocalSymbolTable* parent) noexcept {
    parent_ = parent;
    Changed();
  }

  // Moves whenever a scope that outlives calls (a function table, namespace or the root)
  // gains or loses a variable, its parent or its `this` object, or is destroyed, and when
  // a namespace or the root gains or loses a child scope. Where a lookup site found a name
  // beyond the running activation holds while it stays.
  static std::uint64_t Epoch() noexcept { return epoch_.load(std::memory_order_relaxed); }

  bool Lookup(const TJString& name, TJValue& out, TJLookupCache* cache = nullptr) {
    if (const TJVariable* v = cache ? RememberedVariable(name, *cache) : nullptr) {
      out = v->value;
      return true;
    }
    return LookupFurther(name, out, cache);
  }
  // The variable the site's memories name without a walk: in this table, or beyond it.
  [[gnu::always_inline]] const TJVariable* RememberedVariable(const TJString& name, const TJLookupCache& cache) noexcept {
    if (const TJVariable* v = CachedVariable(name, cache)) return v;
    return RecalledVariable(name, cache);
  }
  // The variable a lookup from this scope finds first, when the site's remembered position
  // in this table holds the name and nothing is visited before this table's own variables.
  TJVariable* CachedVariable(const TJString& name, const TJLookupCache& cache) noexcept {
    if (cache.index >= vars_.size() || (kind_ != Kind::Local && firstChild_)) return nullptr;
    TJVariable& v = vars_[cache.index];
    return v.name.SameBytesAs(name) ? &v : nullptr;
  }
  // The variable remembered beyond this activation, when this scope's own part surely
  // lacks the name (no variable of its hash class, `this` known to lack it) and nothing
  // beyond has changed since.
  const TJVariable* RecalledVariable(const TJString& name, const TJLookupCache& cache) const noexcept {
    if (!cache.table || !isChild_) return nullptr;
    if ((nameBits_ & NameBit(name.Hash())) || (this_ && !ThisKnownToLack(&cache))) return nullptr;
    return Recall(cache, parent_, true).variable;
  }
  bool AssignExisting(const TJString& name, const TJValue& value, TJLookupCache* cache = nullptr) {
    if (TJVariable* v = cache ? CachedVariable(name, *cache) : nullptr) {
      Assign(v, value);
      return true;
    }
    return AssignFurther(name, value, cache);
  }
  void AssignOrDefine(const TJString& name, const TJValue& value, TJLookupCache* cache = nullptr) {
    if (!AssignExisting(name, value, cache)) DefineGlobal(name, value);
  }
  // The variable a lookup of `name` would read, or null when the lookup would end at an
  // object's member or find nothing. Valid until the next definition in its table.
  TJVariable* FindSlot(const TJString& name, TJLookupCache* cache = nullptr) {
    if (TJVariable* v = cache ? CachedVariable(name, *cache) : nullptr) return v;
    return SlotFurther(name, cache);
  }
  // With the declaring site's memory, a declaration run again (a `var` in a loop body, or
  // in each call of a function) finds its variable at the remembered position.
  void DefineLocal(const TJString& name, const TJValue& value, TJLookupCache* cache = nullptr);
  // The same, taking the value over.
  void DefineLocal(const TJString& name, TJValue&& value, TJLookupCache* cache) {
    if (TJVariable* v = cache ? AtRememberedPosition(name, *cache) : nullptr) {
      Assign(v, std::move(value));
      return;
    }
    // The first declaration in an activation reused from the same function: the name is
    // the next spare's. Only pooled activations have spares, and no lookup remembers
    // their contents, so nothing else needs telling.
    if (TJVariable* v = vars_.Revive(name)) {
      Hold(value);
      v->value = std::move(value);
      nameBits_ |= NameBit(v->hash);
      if (index_ || vars_.size() >= kIndexThreshold) IndexLast();
      if (cache) cache->index = static_cast<std::uint32_t>(vars_.size() - 1);
      return;
    }
    DefineNew(name, std::move(value), cache);
  }
  void DefineGlobal(const TJString& name, const TJValue& value);
  void DefineStatic(const TJString& name, const TJValue& value);
  // This table's own variable, or null.
  TJVariable* FindVariable(const TJString& name) noexcept {
    const std::uint32_t h = name.Hash();
    if (!(nameBits_ & NameBit(h))) return nullptr;
    if (index_) return FindIndexed(name);
    for (TJVariable& v : vars_) {
      if (v.hash == h && v.name == name) return &v;
    }
    return nullptr;
  }
  // Names are interned and a table holds each name once, so the same string object at the
  // remembered position is the variable itself, in whichever table the position was found
  // (the activations of one function put their variables in the same order).
  TJVariable* AtRememberedPosition(const TJString& name, const TJLookupCache& cache) noexcept {
    return cache.index < vars_.size() && vars_[cache.index].name.SameBytesAs(name) ? &vars_[cache.index] : nullptr;
  }
  TJVariable* FindVariable(const TJString& name, TJLookupCache* cache) noexcept {
    if (!cache) return FindVariable(name);
    if (TJVariable* v = AtRememberedPosition(name, *cache)) return v;
    TJVariable* v = FindVariable(name);
    if (v) cache->index = static_cast<std::uint32_t>(v - vars_.data());
    return v;
  }
  // Overwrites a variable of this table.
  template <class V>
    requires std::same_as<std::remove_cvref_t<V>, TJValue>
  void Assign(TJVariable* variable, V&& value) {
    Hold(value);
    TJValue old(std::move(variable->value));
    variable->value = std::forward<V>(value);
    Unhold(old);
  }
  // Removes this table's own variable; false when it has none.
  bool RemoveVariable(const TJString& name);

  // A new scope below this one, first among the children, holding copies of the captured
  // table's variables and `thisObject`.
  TJLocalSymbolTable* MakeChild(const TJLocalSymbolTable* captured, TJObject* thisObject);
  // Destroys the most recent child.
  void RemoveChild();
  // Activations built before they are entered: a pooled table, filled with AppendVariable
  // while the call's arguments are evaluated elsewhere, then made the first child of
  // `parent` with its `this`. A table that is never entered goes back with Discard.
  static TJLocalSymbolTable* NewActivation();
  static void Discard(TJLocalSymbolTable* activation);
  void EnterBelow(TJLocalSymbolTable* parent, TJObject* thisObject);
  // Adds a variable, undefined or holding `value`; the name must be new to this table.
  [[gnu::always_inline]] TJVariable& AppendVariable(const TJString& name);
  template <class V>
    requires std::same_as<std::remove_cvref_t<V>, TJValue>
  [[gnu::always_inline]] TJVariable& AppendVariable(const TJString& name, V&& value);
  TJVariable& VariableAt(std::size_t index) noexcept { return vars_[index]; }
  TJLocalSymbolTable* FirstChild() const noexcept { return firstChild_; }
  // Copies every variable of `other` that this table lacks.
  void CopyFrom(const TJLocalSymbolTable& other);

  TJObject* ThisObject() const noexcept { return this_; }
  void SetThisObject(TJObject* object);
  // Mostly this table's own: an activation's.
  TJObject* FindThis() const noexcept { return this_ ? this_ : FindThisFurther(); }

  // Keeps `object` alive until the running statement completes.
  void AddTemp(TJObject* object, TJTakeRef take);
  void ClearTemps() noexcept {
    if (!temps_.empty()) ReleaseTemps();
  }

  // Children, `this`, temporaries and variables go.
  virtual void Clear();

  // The nearest table of at least the given kind, this one included.
  TJFunctionSymbolTable* NearestFunctionTable() noexcept;
  TJGlobalSymbolTable* NearestGlobalTable() noexcept;
  std::size_t VariableCount() const noexcept { return vars_.size(); }
  template <class F>
  void ForEachVariable(F&& f) const {
    for (const TJVariable& v : vars_) f(v);
  }

 protected:
  explicit TJLocalSymbolTable(Kind kind);
  void OnNotify(TJNotify* dying) override;

 private:
  friend class TJSymbolTablePool;
  // Where a name was found: a variable of `table`, or a member of `owner` (already read
  // into the caller's value when `fetched`).
  struct Place {
    TJLocalSymbolTable* table = nullptr;
    TJVariable* variable = nullptr;
    TJObject* owner = nullptr;
    bool fetched = false;
    bool Found() const noexcept { return variable || owner; }
  };
  // One scope's own part of a lookup: its variables, then its `this` object's members. A
  // read (`fetch` set) asks an automation object for the member itself, where a script
  // error counts as not found.
  Place Probe(const TJString& name, TJLookupCache* cache, TJValue* fetch);
  // The members of `this`, after the site's memory of objects lacking the name.
  Place ProbeThis(const TJString& name, TJLookupCache* cache, TJValue* fetch);
  bool ThisKnownToLack(const TJLookupCache* cache) const noexcept {
    if (!cache) return false;
    const std::uint64_t shape = this_->ShapeKey();
    for (int i = 0; i < 2; ++i) {
      if (cache->object[i] == this_ && cache->shape[i] == shape && cache->absenceEpoch[i] == TJObject::AbsenceEpoch())
        return true;
    }
    return false;
  }
  Place Locate(const TJString& name, TJLookupCache* cache, TJValue* fetch);
  void Hold(const TJValue& value) {
    if (value.IsObject()) HoldObject(value.ObjectValue());
  }
  void Unhold(const TJValue& value) noexcept {
    if (value.IsObject()) UnholdObject(value.ObjectValue());
  }
  void HoldObject(TJObject* object) {
    if (!transient_) object->AddWatcher(this);
    object->AddRef();
  }
  void UnholdObject(TJObject* object) noexcept {
    if (!transient_) object->RemoveWatcher(this);
    object->Release();
  }
  void ReleaseTemps() noexcept;
  TJObject* FindThisFurther() const noexcept;
  void ForgetReferencedObjectsOf(const TJObjectFactory& factory) noexcept;
  // Every table that exists (never destroyed itself: tables may outlive other statics).
  static std::vector<TJLocalSymbolTable*>& Registry();
  // The walk beyond the running scope, from `start` reached from `from`, remembering the
  // place found when only long-lived scopes were passed.
  Place LocateRemembering(const TJString& name, TJLookupCache& cache, TJValue* fetch, TJLocalSymbolTable* start,
                          const TJLocalSymbolTable* from);
  bool LookupFurther(const TJString& name, TJValue& out, TJLookupCache* cache);
  bool AssignFurther(const TJString& name, const TJValue& value, TJLookupCache* cache);
  TJVariable* SlotFurther(const TJString& name, TJLookupCache* cache);
  // The remembered place beyond `start`, when the site's memory of it still holds.
  Place Recall(const TJLookupCache& cache, const TJLocalSymbolTable* start, bool fromOwnChild) const noexcept {
    if (cache.epoch != Epoch() || cache.start != start || cache.fromOwnChild != fromOwnChild) return {};
    if (cache.table) return {cache.table, &cache.table->vars_[cache.slot]};
    if (cache.owner->ShapeKey() != cache.ownerShape) return {};
    return {nullptr, nullptr, cache.owner};
  }
  static void Remember(TJLookupCache& cache, const TJLocalSymbolTable* start, bool fromOwnChild, const Place& place);
  // Walks the chain as lookups do, from `start` reached from `from`: a function table
  // reached from anything but one of its own activations is preceded by its running
  // activation.
  template <class F>
  static bool WalkFrom(TJLocalSymbolTable* start, const TJLocalSymbolTable* from, F&& visit);
  void Changed() noexcept {
    if (kind_ != Kind::Local) epoch_.fetch_add(1, std::memory_order_relaxed);
  }
  // A walk visits the running child of every table it reaches from outside. A remembered
  // place never lies beyond a function table other than the walk's first (reached from its
  // own child), so only the children of namespaces and the root count.
  void ChildrenChanged() noexcept {
    if (kind_ == Kind::Global || kind_ == Kind::Root) epoch_.fetch_add(1, std::memory_order_relaxed);
  }
  static std::atomic<std::uint64_t> epoch_;
  void ClearVariables();
  // Clear for a pooled activation: the variables' names stay as spares for the next one.
  void ClearForReuse();
  TJVariable* FindIndexed(const TJString& name) noexcept;
  void Reindex();
  // Enters the newest variable in the index, building the index when the table has grown.
  void IndexLast();
  TJVariable* Define(const TJString& name, const TJValue& value, TJLookupCache* cache = nullptr);
  // A declaration that the site's remembered position did not find, taking the value over.
  [[gnu::noinline]] void DefineNew(const TJString& name, TJValue&& value, TJLookupCache* cache);

  Kind kind_;
  bool isChild_ = false;
  // Made by the pool: holds its objects by reference alone.
  bool transient_ = false;
  TJLocalSymbolTable* parent_ = nullptr;
  TJLocalSymbolTable* firstChild_ = nullptr;
  TJLocalSymbolTable* nextSibling_ = nullptr;
  TJObject* this_ = nullptr;
  TJVariableList vars_;
  // A bit per name hash class present among the variables: most misses end here.
  std::uint64_t nameBits_ = 0;
  static std::uint64_t NameBit(std::uint32_t hash) noexcept { return std::uint64_t{1} << (hash & 63); }
  // Tables this large find names through a hash index.
  static constexpr std::size_t kIndexThreshold = 12;
  std::unique_ptr<std::unordered_multimap<std::uint32_t, std::uint32_t>> index_;
  // Each holds a reference; null once a reset took it.
  std::vector<TJObject*, TJBudgetAllocator<TJObject*>> temps_;
  std::size_t registrySlot_ = 0;
};

// Activations come and go with every call: their storage is kept for reuse.
class TJSymbolTablePool {
 public:
  static TJLocalSymbolTable* Take() {
    std::vector<TJLocalSymbolTable*>& free = free_.tables;
    if (free.empty()) return Make();
    TJLocalSymbolTable* t = free.back();
    free.pop_back();
    return t;
  }
  static void Give(TJLocalSymbolTable* t);

 private:
  [[gnu::noinline]] static TJLocalSymbolTable* Make();
  // Plain pointers, which cost nothing to pop; the tables go at exit.
  struct FreeTables {
    std::vector<TJLocalSymbolTable*> tables;
    ~FreeTables();
  };
  static inline FreeTables free_;
};

inline TJLocalSymbolTable* TJLocalSymbolTable::NewActivation() { return TJSymbolTablePool::Take(); }

inline void TJLocalSymbolTable::EnterBelow(TJLocalSymbolTable* parent, TJObject* thisObject) {
  parent->ChildrenChanged();
  parent_ = parent;
  isChild_ = true;
  nextSibling_ = parent->firstChild_;
  parent->firstChild_ = this;
  // A fresh table has no `this` yet; children hold theirs by reference.
  this_ = thisObject;
  if (thisObject) thisObject->AddRef();
}

inline TJVariable& TJLocalSymbolTable::AppendVariable(const TJString& name) {
  TJVariable& v = vars_.emplace_back(name, name.Hash());
  nameBits_ |= NameBit(v.hash);
  if (index_ || vars_.size() >= kIndexThreshold) IndexLast();
  return v;
}

template <class V>
  requires std::same_as<std::remove_cvref_t<V>, TJValue>
inline TJVariable& TJLocalSymbolTable::AppendVariable(const TJString& name, V&& value) {
  Hold(value);
  TJVariable& v = vars_.emplace_back(name, name.Hash(), std::forward<V>(value));
  nameBits_ |= NameBit(v.hash);
  if (index_ || vars_.size() >= kIndexThreshold) IndexLast();
  return v;
}

class TJFunctionSymbolTable : public TJLocalSymbolTable {
 public:
  TJFunctionSymbolTable() : TJLocalSymbolTable(Kind::Function) {}

 protected:
  explicit TJFunctionSymbolTable(Kind kind) : TJLocalSymbolTable(kind) {}
};

class TJGlobalSymbolTable : public TJFunctionSymbolTable {
 public:
  TJGlobalSymbolTable() : TJFunctionSymbolTable(Kind::Global) {}

 protected:
  explicit TJGlobalSymbolTable(Kind kind) : TJFunctionSymbolTable(kind) {}
};

// Owns function tables and finds each by its declaring statement.
class TJFunctionTables {
 public:
  // The table of `statement`, created below the table of `outer` (or without parent).
  TJFunctionSymbolTable* Table(const void* outer, const void* statement);
  TJFunctionSymbolTable* Find(const void* statement) const;
  void Adopt(const void* statement, std::unique_ptr<TJFunctionSymbolTable> table);
  // The tables first let go of their variables (which may be objects holding functions),
  // then all go together.
  void Clear();

 private:
  std::vector<std::unique_ptr<TJFunctionSymbolTable>> owned_;
  std::unordered_map<const void*, TJFunctionSymbolTable*> registry_;
};

class TJRootSymbolTable : public TJGlobalSymbolTable {
 public:
  TJRootSymbolTable() : TJGlobalSymbolTable(Kind::Root) {}
  ~TJRootSymbolTable() override;

  // The tables of the functions of the compiled program.
  TJFunctionTables& FunctionTables() noexcept { return tables_; }
  // A new namespace for the unit; a name already listed keeps its first namespace.
  TJGlobalSymbolTable* AddNamespace(const TJString& name, const void* unitStatement);
  // ENameError "namespace not found: " + name when missing.
  TJGlobalSymbolTable* GetNamespace(const TJString& name) const;
  void Clear() override;

 private:
  TJFunctionTables tables_;
  TCustomHashTable<TJGlobalSymbolTable*> namespaces_{53, TJKeyCase::Sensitive};
};

}  // namespace scrivel
