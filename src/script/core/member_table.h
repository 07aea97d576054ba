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
// Most objects have a few members: up to kLargeFrom they live by value in one block, in
// key order, with a byte per member for its bucket, so that a lookup scans a few bytes and
// an object of two members costs one small block. Past it the table becomes a
// TCustomHashTable with its hash index. A value pointer that Find or Put returns is good
// until the next change of the table's members.

#include <cstdint>
#include <new>
#include <string_view>
#include <vector>

#include "script/core/hash_table.h"
#include "script/core/notify.h"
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
  bool Has(const TJString& name) const noexcept { return Get(name) != nullptr; }
  bool Has(std::string_view name) const noexcept { return Get(name) != nullptr; }

  // Inserts or overwrites; the member keeps its place.
  TJValue* Put(TJNotify* holder, const TJString& name, const TJValue& value);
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
    } else if (Block* small = Small()) {
      Block& b = *small;
      std::uint32_t kept = 0;
      for (std::uint32_t i = 0; i < b.count; ++i) {
        Slot& s = b.Slots()[i];
        if (pred(s.key, s.value)) {
          dropped.push_back(std::move(s.value));
          continue;
        }
        if (kept != i) {
          b.Slots()[kept] = std::move(s);
          b.Buckets()[kept] = b.Buckets()[i];
        }
        ++kept;
      }
      for (std::uint32_t i = kept; i < b.count; ++i) b.Slots()[i].~Slot();
      b.count = static_cast<std::uint8_t>(kept);
    }
    if (dropped.empty()) return;
    ++version_;
    for (TJValue& v : dropped) Unhold(holder, v);
  }
  // The holder's part of a destruction notice: members holding `dying` become undefined.
  void Forget(TJNotify* dying) noexcept;

  std::size_t Count() const noexcept { return IsLarge() ? Large().Count() : Small() ? Small()->count : 0; }
  // Changes whenever a member is removed.
  std::uint32_t Version() const noexcept { return version_; }
  // Calls f(key, value) for every member, in key order.
  template <class F>
  void ForEach(F&& f) const {
    if (IsLarge()) {
      for (const LargeTable::Entry* e : Large().Entries()) f(e->key, e->value);
    } else if (Block* small = Small()) {
      for (std::uint32_t i = 0; i < small->count; ++i) f(small->Slots()[i].key, small->Slots()[i].value);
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

  struct Slot {
    TJString key;
    TJValue value;
  };
  // The members of a small table: the header, the slots, and one bucket byte per slot, in
  // the header while they fit there, else after the slots.
  struct Block {
    static constexpr std::uint32_t kHeaderBuckets = 6;
    std::uint8_t count;
    std::uint8_t capacity;
    std::uint8_t headerBuckets[kHeaderBuckets];
    Slot* Slots() noexcept { return reinterpret_cast<Slot*>(this + 1); }
    std::uint8_t* Buckets() noexcept {
      return capacity <= kHeaderBuckets ? headerBuckets : reinterpret_cast<std::uint8_t*>(Slots() + capacity);
    }
    static std::size_t Footprint(std::uint32_t capacity) noexcept {
      return sizeof(Block) + capacity * sizeof(Slot) + (capacity <= kHeaderBuckets ? 0 : capacity);
    }
  };
  static_assert(sizeof(Block) == 8 && kLargeFrom <= 255);

  static void HoldObject(TJNotify* holder, TJObject* o);
  static void UnholdObject(TJNotify* holder, TJObject* o) noexcept;
  // The storage: none, a small block, or (bit 0 set) a large table.
  bool IsLarge() const noexcept { return storage_ & 1; }
  Block* Small() const noexcept { return IsLarge() ? nullptr : reinterpret_cast<Block*>(storage_); }
  LargeTable& Large() const noexcept { return *reinterpret_cast<LargeTable*>(storage_ & ~std::uintptr_t{1}); }
  // A TJString key is compared by its bytes' identity first (names are mostly interned).
  template <class Key>
  TJValue* FindKey(const Key& name) const noexcept;
  // The slot of `name` in the small block, or -1.
  template <class Key>
  std::int32_t SmallIndex(std::uint32_t hash, const Key& name) const noexcept;
  // The slot for a new member `name` of bucket `bucket`, its value undefined.
  TJValue* InsertSmall(const TJString& name, std::uint32_t bucket);
  void GrowSmall(std::uint32_t at, const TJString& name, std::uint32_t bucket);
  void BecomeLarge();
  static Block* NewBlock(std::uint32_t capacity);
  static void FreeBlock(Block* block) noexcept;

  std::uintptr_t storage_ = 0;
  std::uint32_t version_ = 0;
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
