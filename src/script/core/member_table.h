#pragma once
// TJMemberTable: a table of named values (object members, the prototype registry). Every
// object value it stores holds one reference and a destruction watch on the object, taken
// in the name of the holder that each change names; when such an object dies, the holder
// calls Forget and the entries holding it become undefined and keep their names. An
// object is the holder of its own member table, so the table carries neither a watcher
// list nor a pointer back; TJHash is a table that stands alone. The holder empties the
// table (Clear) before it goes.
//
// The key order is the one every engine table has (TCustomHashTable: bucket, then name).
// Most objects have a few members: up to kLargeFrom their values live in one block, in key
// order, and their keys with a byte each for its bucket in a layout (TJShape) that tables
// with the same keys share, so that a lookup scans a few bytes and an object of two
// members costs one block of two values. A plain object made with room for its values
// (UseRoom) keeps them right after the table, in its own block, while they fit. Past
// kLargeFrom the table becomes a TCustomHashTable with its hash index. A value pointer that
// Find or Put returns is good until the next change of the table's members.

#include <algorithm>
#include <cstdint>
#include <new>
#include <string_view>
#include <vector>

#include "script/core/hash_table.h"
#include "script/core/notify.h"
#include "script/core/shape.h"
#include "script/core/value.h"

namespace scrivel {

class TJMemberTable {
 public:
  TJMemberTable() noexcept = default;
  TJMemberTable(const TJMemberTable&) = delete;
  TJMemberTable& operator=(const TJMemberTable&) = delete;
  // Lets go of the storage only: references were given back by Clear.
  ~TJMemberTable();

  const TJValue* Get(const TJString& name) const noexcept { return FindKey(name); }
  const TJValue* Get(std::string_view name) const noexcept { return FindKey(name); }
  TJValue* Find(const TJString& name) noexcept { return FindKey(name); }
  // Find, trying the position `hint` and the one after it first, and leaving in it where
  // the name was found: a lookup site that keeps the hint finds the same member of objects
  // built alike, or the next one of a walk in key order, at the first comparison.
  TJValue* FindNear(const TJString& name, std::uint32_t& hint) noexcept {
    const Small small = SmallPart();
    if (!small) return IsLarge() ? FindKey(name) : nullptr;
    const TJShape& shape = *small.shape;
    for (std::uint32_t at = hint; at < shape.Count() && at <= hint + 1; ++at) {
      if (shape.Key(at) == name) {
        hint = at;
        return &small.values[at];
      }
    }
    const std::int32_t at = SmallIndex(small, name.Hash(), name);
    if (at < 0) return nullptr;
    hint = static_cast<std::uint32_t>(at);
    return &small.values[at];
  }
  bool Has(const TJString& name) const noexcept { return Get(name) != nullptr; }
  bool Has(std::string_view name) const noexcept { return Get(name) != nullptr; }

  // Inserts or overwrites; the member keeps its place.
  TJValue* Put(TJNotify* holder, const TJString& name, const TJValue& value);
  // The keys of a small table, shared (null for a large or an empty one). An empty table
  // can adopt such a layout (objects built alike start from it): it then has those keys,
  // their values undefined, with room for those keys alone (objects built alike mostly
  // keep the members they were built with; one more doubles the room), in the object's
  // room when they fit. Adopt is false when the table has members or a block already.
  TJShape* Layout() const noexcept { return SmallPart().shape; }
  bool Adopt(TJShape* layout);
  // Makes the table of an empty plain object keep up to `room` values right after itself,
  // in the room the object was made with (the table is then the object's last member).
  void UseRoom(std::uint8_t room) noexcept;
  // Overwrites a value of this table (from Find or Put).
  void Assign(TJNotify* holder, TJValue* slot, const TJValue& value);
  bool Remove(TJNotify* holder, std::string_view name);
  // Empties the table from the last member to the first, giving each value back after its
  // member is gone, so that what that destroys sees a consistent table.
  void Clear(TJNotify* holder);
  // Removes the members `pred(key, value)` selects.
  template <class Pred>
  void RemoveIf(TJNotify* holder, Pred&& pred) {
    std::vector<TJValue> dropped;
    if (IsLarge()) {
      Large().RemoveIf([&](const LargeTable::Entry& e) { return pred(e.key, e.value); },
                       [&](TJValue& v) { dropped.push_back(std::move(v)); });
    } else if (const Small small = SmallPart()) {
      const TJShape& shape = *small.shape;
      std::vector<bool> keep(shape.Count());
      for (std::uint32_t i = 0; i < shape.Count(); ++i) keep[i] = !pred(shape.Key(i), small.values[i]);
      if (std::find(keep.begin(), keep.end(), false) == keep.end()) return;
      dropped.reserve(shape.Count());
      TJShape* kept = shape.Selecting([&](std::uint32_t i) { return keep[i]; });
      Relayout(small, kept, [&](std::uint32_t i) { return keep[i]; }, dropped);
    }
    if (dropped.empty()) return;
    ++version_;
    for (TJValue& v : dropped) Unhold(holder, v);
  }
  // The holder's part of a destruction notice: members holding `dying` become undefined.
  void Forget(TJNotify* dying) noexcept;

  // A block first, as in SmallPart: lookups count the members of the objects they pass.
  std::size_t Count() const noexcept {
    const std::uintptr_t storage = storage_;
    if (!(storage & 3)) return storage ? reinterpret_cast<const Block*>(storage)->shape->Count() : 0;
    if (IsLarge()) return Large().Count();
    const TJShape* shape = SmallPart().shape;
    return shape ? shape->Count() : 0;
  }
  // Changes whenever a member is removed.
  std::uint32_t Version() const noexcept { return version_; }
  // Calls f(key, value) for every member, in key order.
  template <class F>
  void ForEach(F&& f) const {
    if (IsLarge()) {
      for (const LargeTable::Entry* e : Large().Entries()) f(e->key, e->value);
    } else if (const Small small = SmallPart()) {
      const TJShape& shape = *small.shape;
      for (std::uint32_t i = 0; i < shape.Count(); ++i) f(shape.Key(i), small.values[i]);
    }
  }
  // Whether `a` comes before `b` in the key order.
  static bool KeyBefore(const TJString& a, const TJString& b) noexcept {
    const std::uint32_t ba = a.Hash() % kBuckets, bb = b.Hash() % kBuckets;
    if (ba != bb) return ba < bb;
    return CompareKeys(a.View(), b.View(), TJKeyCase::Sensitive) < 0;
  }

  // Takes a reference and a watch on an object value (what storing into a holder means).
  static void Hold(TJNotify* holder, const TJValue& value) {
    if (value.IsObject()) HoldObject(holder, value.ObjectValue());
  }
  // Gives both back; may destroy the object.
  static void Unhold(TJNotify* holder, const TJValue& value) noexcept {
    if (value.IsObject()) UnholdObject(holder, value.ObjectValue());
  }

 private:
  static constexpr std::uint32_t kBuckets = 23;
  static constexpr std::uint32_t kLargeFrom = 64;
  using LargeTable = TCustomHashTable<TJValue>;

  // The values of a small table, in the key order of its layout, which every table with
  // those keys shares.
  struct Block {
    TJShape* shape;
    TJValue* Values() noexcept { return reinterpret_cast<TJValue*>(this + 1); }
    static std::size_t Footprint(std::uint32_t capacity) noexcept { return sizeof(Block) + capacity * sizeof(TJValue); }
  };
  static_assert(sizeof(Block) == 8 && kLargeFrom <= 255);

  // A small table's layout and values, wherever they are (shape null: no small table).
  struct Small {
    TJShape* shape;
    TJValue* values;
    bool inRoom;
    explicit operator bool() const noexcept { return shape != nullptr; }
  };

  static void HoldObject(TJNotify* holder, TJObject* o);
  static void UnholdObject(TJNotify* holder, TJObject* o) noexcept;
  // The storage: none, a small block, (bit 0 set) a large table, or (bit 1 set) the layout
  // of values kept in the room after the table, none yet in kEmptyRoom.
  static constexpr std::uintptr_t kEmptyRoom = 2;
  bool IsLarge() const noexcept { return storage_ & 1; }
  bool InRoom() const noexcept { return storage_ & 2; }
  TJValue* Room() const noexcept { return reinterpret_cast<TJValue*>(const_cast<TJMemberTable*>(this) + 1); }
  Block* SmallBlock() const noexcept { return storage_ & 3 ? nullptr : reinterpret_cast<Block*>(storage_); }
  // A block first: most small tables have one.
  Small SmallPart() const noexcept {
    const std::uintptr_t storage = storage_;
    if (!(storage & 3)) {
      auto* block = reinterpret_cast<Block*>(storage);
      return block ? Small{block->shape, block->Values(), false} : Small{nullptr, nullptr, false};
    }
    if (storage & 1) return {nullptr, nullptr, false};
    return {reinterpret_cast<TJShape*>(storage & ~std::uintptr_t{3}), Room(), true};
  }
  // Replaces the small table's layout (the caller moved the values to match).
  void SetSmallShape(TJShape* shape) noexcept {
    if (InRoom())
      storage_ = reinterpret_cast<std::uintptr_t>(shape) | 2;
    else
      SmallBlock()->shape = shape;
  }
  LargeTable& Large() const noexcept { return *reinterpret_cast<LargeTable*>(storage_ & ~std::uintptr_t{1}); }
  // A TJString key is compared by its bytes' identity first (names are mostly interned).
  template <class Key>
  TJValue* FindKey(const Key& name) const noexcept;
  // The slot of `name` in the small table `small`, or -1.
  template <class Key>
  static std::int32_t SmallIndex(const Small& small, std::uint32_t hash, const Key& name) noexcept {
    return small ? small.shape->IndexOf(static_cast<std::uint8_t>(hash % kBuckets), name) : -1;
  }
  // The slot for a new member `name` of bucket `bucket`, its value undefined.
  TJValue* InsertSmall(const TJString& name, std::uint32_t bucket);
  // Moves the small table to layout `shape` (referenced for it) holding the values that
  // `keep(index)` selects, in order; the others go to `dropped`.
  template <class Keep>
  void Relayout(const Small& small, TJShape* shape, Keep&& keep, std::vector<TJValue>& dropped) {
    TJValue* values = small.values;
    const std::uint32_t count = small.shape->Count();
    std::uint32_t to = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
      if (!keep(i)) {
        dropped.push_back(std::move(values[i]));
      } else if (to != i) {
        values[to] = std::move(values[i]);
      }
      to += keep(i) ? 1 : 0;
    }
    for (std::uint32_t i = to; i < count; ++i) values[i].~TJValue();
    small.shape->Release();
    SetSmallShape(shape);
  }
  void BecomeLarge();
  Block* NewBlock(std::uint32_t capacity);
  // Gives back the storage of `small` (a block's; the room stays the object's).
  static void FreeSmall(const Small& small, std::uint32_t capacity) noexcept;
  // The small table, detached from the table (which is then empty).
  Small Detach() noexcept;

  std::uintptr_t storage_ = 0;
  std::uint32_t version_ = 0;
  // Values the small block (or the room) has space for.
  std::uint8_t capacity_ = 0;
};

// A member table that is its own holder.
class TJHash : public TJNotify {
 public:
  TJHash() = default;
  ~TJHash() override { Clear(); }

  const TJValue* Get(const TJString& name) const noexcept { return table_.Get(name); }
  void Put(const TJString& name, const TJValue& value) { table_.Put(this, name, value); }
  void Clear() { table_.Clear(this); }

  static void Hold(TJNotify* holder, const TJValue& value) { TJMemberTable::Hold(holder, value); }
  static void Unhold(TJNotify* holder, const TJValue& value) noexcept { TJMemberTable::Unhold(holder, value); }

 protected:
  void OnNotify(TJNotify* dying) override { table_.Forget(dying); }

 private:
  TJMemberTable table_;
};

}  // namespace scrivel
