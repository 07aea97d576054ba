#include "script/core/symbol_table.h"

#include "script/core/error_names.h"
#include "script/core/exceptions.h"
#include "script/core/member_table.h"
#include "script/core/object.h"

namespace scrivel {

namespace {
constexpr std::size_t kIndexThreshold = 12;
}  // namespace

// Activations come and go with every call: keep their storage for reuse.
class TJSymbolTablePool {
 public:
  static TJLocalSymbolTable* Take() {
    auto& free = Free();
    if (free.empty()) return new TJLocalSymbolTable();
    TJLocalSymbolTable* t = free.back().release();
    free.pop_back();
    return t;
  }
  static void Give(TJLocalSymbolTable* t) {
    t->TJLocalSymbolTable::Clear();  // pooled tables are all plain ones
    t->parent_ = nullptr;
    t->isChild_ = false;
    t->nextSibling_ = nullptr;
    auto& free = Free();
    if (free.size() < 256 && t->vars_.capacity() <= 64) {
      free.emplace_back(t);
    } else {
      delete t;
    }
  }

 private:
  static std::vector<std::unique_ptr<TJLocalSymbolTable>>& Free() {
    static std::vector<std::unique_ptr<TJLocalSymbolTable>> free;
    return free;
  }
};

TJLocalSymbolTable::~TJLocalSymbolTable() { TJLocalSymbolTable::Clear(); }

TJVariable* TJLocalSymbolTable::FindIndexed(const TJString& name) noexcept {
  auto [it, end] = index_->equal_range(name.Hash());
  for (; it != end; ++it) {
    TJVariable& v = vars_[it->second];
    if (v.name == name) return &v;
  }
  return nullptr;
}


void TJLocalSymbolTable::Reindex() {
  if (vars_.size() < kIndexThreshold) {
    index_.reset();
    return;
  }
  if (!index_) index_ = std::make_unique<std::unordered_multimap<std::uint32_t, std::uint32_t>>();
  index_->clear();
  for (std::uint32_t i = 0; i < vars_.size(); ++i) index_->emplace(vars_[i].hash, i);
}

TJVariable* TJLocalSymbolTable::Define(const TJString& name, const TJValue& value) {
  if (TJVariable* v = FindVariable(name)) {
    Assign(v, value);
    return v;
  }
  TJHash::Hold(this, value);
  vars_.emplace_back(name, name.Hash(), value);
  if (index_) {
    index_->emplace(vars_.back().hash, static_cast<std::uint32_t>(vars_.size() - 1));
  } else if (vars_.size() >= kIndexThreshold) {
    Reindex();
  }
  return &vars_.back();
}

void TJLocalSymbolTable::Assign(TJVariable* variable, const TJValue& value) {
  TJHash::Hold(this, value);
  TJValue old(std::move(variable->value));
  variable->value = value;
  TJHash::Unhold(this, old);
}

bool TJLocalSymbolTable::RemoveVariable(const TJString& name) {
  TJVariable* v = FindVariable(name);
  if (!v) return false;
  TJValue old(std::move(v->value));
  vars_.erase(vars_.begin() + (v - vars_.data()));
  Reindex();
  TJHash::Unhold(this, old);
  return true;
}

void TJLocalSymbolTable::ClearVariables() {
  while (!vars_.empty()) {
    TJValue old(std::move(vars_.back().value));
    vars_.pop_back();
    TJHash::Unhold(this, old);
  }
  index_.reset();
}

bool TJLocalSymbolTable::ThisHasKey(const TJString& name, TJLookupCache* cache) {
  TJObject* o = this_;
  // Only objects whose keys follow their members are ever remembered.
  if (cache) {
    const std::uint64_t shape = o->ShapeKey();
    for (int i = 0; i < 2; ++i) {
      if (cache->object[i] == o->Serial() && cache->shape[i] == shape) return false;
    }
  }
  if (o->HasKey(name)) return true;
  const bool cacheable = cache && o->KeysFollowMembers();
  if (cacheable) {
    cache->object[cache->next] = o->Serial();
    cache->shape[cache->next] = o->ShapeKey();
    cache->next ^= 1;
  }
  return false;
}

bool TJLocalSymbolTable::ProbeThis(const TJString& name, TJValue& out, TJLookupCache* cache) {
  if (this_->Tag() == TJObjectTag::Automation) {
    try {
      this_->GetMember(name, TJIndexMode::Member, out);
      return true;
    } catch (const EJThrow&) {
      return false;
    }
  }
  if (!ThisHasKey(name, cache)) return false;
  this_->GetMember(name, TJIndexMode::Member, out);
  return true;
}

bool TJLocalSymbolTable::ProbeAssign(const TJString& name, const TJValue& value, TJLookupCache* cache) {
  if (TJVariable* v = FindVariable(name, cache)) {
    Assign(v, value);
    return true;
  }
  if (!this_ || !ThisHasKey(name, cache)) return false;
  this_->PutMember(name, value);
  return true;
}

template <class F>
bool TJLocalSymbolTable::Walk(F&& visit) {
  const TJLocalSymbolTable* from = nullptr;
  for (TJLocalSymbolTable* t = this; t; from = t, t = t->parent_) {
    const bool fromOwnChild = from && from->isChild_ && from->parent_ == t;
    if (t->kind_ != Kind::Local && !fromOwnChild && t->firstChild_ && visit(t->firstChild_)) return true;
    if (visit(t)) return true;
  }
  return false;
}

bool TJLocalSymbolTable::Lookup(const TJString& name, TJValue& out, TJLookupCache* cache) {
  return Walk([&](TJLocalSymbolTable* t) { return t->Probe(name, out, cache); });
}

bool TJLocalSymbolTable::AssignExisting(const TJString& name, const TJValue& value, TJLookupCache* cache) {
  return Walk([&](TJLocalSymbolTable* t) { return t->ProbeAssign(name, value, cache); });
}

TJVariable* TJLocalSymbolTable::FindSlot(const TJString& name, TJLookupCache* cache) {
  TJVariable* slot = nullptr;
  Walk([&](TJLocalSymbolTable* t) {
    if ((slot = t->FindVariable(name, cache))) return true;
    return t->this_ && t->ThisHasKey(name, cache);
  });
  return slot;
}

void TJLocalSymbolTable::AssignOrDefine(const TJString& name, const TJValue& value, TJLookupCache* cache) {
  if (!AssignExisting(name, value, cache)) DefineGlobal(name, value);
}

void TJLocalSymbolTable::DefineLocal(const TJString& name, const TJValue& value) { Define(name, value); }

TJFunctionSymbolTable* TJLocalSymbolTable::NearestFunctionTable() noexcept {
  for (TJLocalSymbolTable* t = this; t; t = t->parent_) {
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
  TJLocalSymbolTable* t = NearestGlobalTable();
  (t ? t : this)->Define(name, value);
}

void TJLocalSymbolTable::DefineStatic(const TJString& name, const TJValue& value) {
  TJLocalSymbolTable* t = NearestFunctionTable();
  if (!t) t = this;
  if (!t->FindVariable(name)) t->Define(name, value);
}

TJLocalSymbolTable* TJLocalSymbolTable::MakeChild(const TJLocalSymbolTable* captured, TJObject* thisObject) {
  TJLocalSymbolTable* child = TJSymbolTablePool::Take();
  child->parent_ = this;
  child->isChild_ = true;  // before SetThisObject: children hold `this` by reference
  child->nextSibling_ = firstChild_;
  firstChild_ = child;
  if (captured) child->CopyFrom(*captured);
  child->SetThisObject(thisObject);
  return child;
}

void TJLocalSymbolTable::RemoveChild() {
  TJLocalSymbolTable* child = firstChild_;
  if (!child) return;
  firstChild_ = child->nextSibling_;
  TJSymbolTablePool::Give(child);
}

void TJLocalSymbolTable::CopyFrom(const TJLocalSymbolTable& other) {
  for (const TJVariable& v : other.vars_) {
    if (!FindVariable(v.name)) Define(v.name, v.value);
  }
}

void TJLocalSymbolTable::SetThisObject(TJObject* object) {
  if (object == this_) return;
  // Activations and `with` scopes live only while their code runs: they keep their
  // `this` alive with a reference. Long-lived tables watch it instead.
  if (object) isChild_ ? static_cast<void>(object->AddRef()) : object->AddWatcher(this);
  TJObject* old = this_;
  this_ = object;
  if (old) isChild_ ? static_cast<void>(old->Release()) : old->RemoveWatcher(this);
}

TJObject* TJLocalSymbolTable::FindThis() const noexcept {
  for (const TJLocalSymbolTable* t = this; t; t = t->parent_) {
    if (t->this_) return t->this_;
  }
  return nullptr;
}

void TJLocalSymbolTable::AddTemp(TJObject* object, TJTakeRef take) {
  if (object) temps_.AddObject(object, take);
}

void TJLocalSymbolTable::Clear() {
  while (firstChild_) RemoveChild();
  SetThisObject(nullptr);
  ClearTemps();
  ClearVariables();
}

void TJLocalSymbolTable::OnNotify(TJNotify* dying) {
  if (static_cast<TJNotify*>(this_) == dying) this_ = nullptr;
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
  t->SetParent(outer ? Find(outer) : nullptr);
  Adopt(statement, std::move(table));
  return t;
}

void TJFunctionTables::Adopt(const void* statement, std::unique_ptr<TJFunctionSymbolTable> table) {
  registry_[statement] = table.get();
  owned_.push_back(std::move(table));
}

void TJFunctionTables::Clear() {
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
  if (inserted) e->value = t;
  return t;
}

TJGlobalSymbolTable* TJRootSymbolTable::GetNamespace(const TJString& name) const {
  if (auto* e = namespaces_.Find(name)) return e->value;
  throw EJThrow(errors::kNameError, "namespace not found: " + name.Std());
}

void TJRootSymbolTable::Clear() {
  TJLocalSymbolTable::Clear();
  tables_.Clear();
  namespaces_.Clear();
}

}  // namespace scrivel
