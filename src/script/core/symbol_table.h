#pragma once
// Scopes. Every scope is a TJLocalSymbolTable: activations of calls and `with` scopes are
// plain ones; each function or class statement has a TJFunctionSymbolTable (its statics,
// parent of its activations); each executed unit a TJGlobalSymbolTable (its namespace);
// the engine one TJRootSymbolTable (the unit functions, and the registry that owns every
// function table and namespace).
//
// Variables are not visible to scripts as a collection, so they are kept for speed: a
// flat array searched by cached name hash, indexed once it grows. Object values hold a
// reference and a destruction watch, as in member tables.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "script/core/byte_string.h"
#include "script/core/hash_table.h"
#include "script/core/lookup_cache.h"
#include "script/core/notify.h"
#include "script/core/value.h"
#include "script/core/value_list.h"

namespace scrivel {

class TJObject;
class TJFunctionSymbolTable;
class TJGlobalSymbolTable;

struct TJVariable {
  TJString name;
  std::uint32_t hash;
  TJValue value;
};

class TJLocalSymbolTable : public TJNotify {
 public:
  enum class Kind : std::uint8_t { Local, Function, Global, Root };

  TJLocalSymbolTable() : TJLocalSymbolTable(Kind::Local) {}
  ~TJLocalSymbolTable() override;

  Kind TableKind() const noexcept { return kind_; }
  TJLocalSymbolTable* Parent() const noexcept { return parent_; }
  void SetParent(TJLocalSymbolTable* parent) noexcept { parent_ = parent; }

  bool Lookup(const TJString& name, TJValue& out, TJLookupCache* cache = nullptr);
  bool AssignExisting(const TJString& name, const TJValue& value, TJLookupCache* cache = nullptr);
  void AssignOrDefine(const TJString& name, const TJValue& value, TJLookupCache* cache = nullptr);
  // The variable a lookup of `name` would read, or null when the lookup would end at an
  // object's member or find nothing. Valid until the next definition in its table.
  TJVariable* FindSlot(const TJString& name, TJLookupCache* cache = nullptr);
  void DefineLocal(const TJString& name, const TJValue& value);
  void DefineGlobal(const TJString& name, const TJValue& value);
  void DefineStatic(const TJString& name, const TJValue& value);
  // This table's own variable, or null.
  TJVariable* FindVariable(const TJString& name) noexcept {
    if (index_) return FindIndexed(name);
    const std::uint32_t h = name.Hash();
    for (TJVariable& v : vars_) {
      if (v.hash == h && v.name == name) return &v;
    }
    return nullptr;
  }
  TJVariable* FindVariable(const TJString& name, TJLookupCache* cache) noexcept {
    if (!cache) return FindVariable(name);
    // Names are interned and a table holds each name once, so the same string object at the
    // remembered position is the variable itself, in whichever table the position was found
    // (the activations of one function put their variables in the same order).
    if (cache->index < vars_.size() && vars_[cache->index].name.SameBytesAs(name)) return &vars_[cache->index];
    TJVariable* v = FindVariable(name);
    if (v) cache->index = static_cast<std::uint32_t>(v - vars_.data());
    return v;
  }
  // Overwrites a variable of this table.
  void Assign(TJVariable* variable, const TJValue& value);
  // Removes this table's own variable; false when it has none.
  bool RemoveVariable(const TJString& name);

  // A new scope below this one, first among the children, holding copies of the captured
  // table's variables and `thisObject`.
  TJLocalSymbolTable* MakeChild(const TJLocalSymbolTable* captured, TJObject* thisObject);
  // Destroys the most recent child.
  void RemoveChild();
  TJLocalSymbolTable* FirstChild() const noexcept { return firstChild_; }
  // Copies every variable of `other` that this table lacks.
  void CopyFrom(const TJLocalSymbolTable& other);

  TJObject* ThisObject() const noexcept { return this_; }
  void SetThisObject(TJObject* object);
  TJObject* FindThis() const noexcept;

  void AddTemp(TJObject* object, TJTakeRef take);
  void ClearTemps() {
    if (temps_.Count()) temps_.Clear();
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
  explicit TJLocalSymbolTable(Kind kind) : kind_(kind) {}
  void OnNotify(TJNotify* dying) override;

 private:
  friend class TJSymbolTablePool;
  // One scope's own part of a lookup: its variables, then its `this` object's members.
  bool Probe(const TJString& name, TJValue& out, TJLookupCache* cache) {
    if (TJVariable* v = FindVariable(name, cache)) {
      out = v->value;
      return true;
    }
    return this_ && ProbeThis(name, out, cache);
  }
  bool ProbeThis(const TJString& name, TJValue& out, TJLookupCache* cache);
  bool ProbeAssign(const TJString& name, const TJValue& value, TJLookupCache* cache);
  bool ThisHasKey(const TJString& name, TJLookupCache* cache);
  // Walks the chain as lookups do: a function table reached from anything but one of its
  // own activations is preceded by its running activation.
  template <class F>
  bool Walk(F&& visit);
  void ClearVariables();
  TJVariable* FindIndexed(const TJString& name) noexcept;
  void Reindex();
  TJVariable* Define(const TJString& name, const TJValue& value);

  Kind kind_;
  bool isChild_ = false;
  TJLocalSymbolTable* parent_ = nullptr;
  TJLocalSymbolTable* firstChild_ = nullptr;
  TJLocalSymbolTable* nextSibling_ = nullptr;
  TJObject* this_ = nullptr;
  std::vector<TJVariable> vars_;
  std::unique_ptr<std::unordered_multimap<std::uint32_t, std::uint32_t>> index_;
  TJValueList temps_;
};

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
