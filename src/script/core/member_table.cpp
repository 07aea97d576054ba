#include "script/core/member_table.h"

#include "script/core/memory_budget.h"
#include "script/core/object.h"

namespace scrivel {

TJMemberTable::~TJMemberTable() {
  if (IsLarge()) {
    LargeTable* large = &Large();
    large->~LargeTable();
    TJMemoryBudget::Free(large, sizeof(LargeTable));
  } else if (Block* small = Small()) {
    for (std::uint32_t i = 0; i < small->count; ++i) small->Slots()[i].~Slot();
    FreeBlock(small);
  }
}

void TJMemberTable::HoldObject(TJNotify* holder, TJObject* o) {
  o->AddWatcher(holder);
  o->AddRef();
}

void TJMemberTable::UnholdObject(TJNotify* holder, TJObject* o) noexcept {
  o->RemoveWatcher(holder);
  o->Release();
}

TJMemberTable::Block* TJMemberTable::NewBlock(std::uint32_t capacity) {
  auto* block = static_cast<Block*>(TJMemoryBudget::Allocate(Block::Footprint(capacity)));
  block->count = 0;
  block->capacity = static_cast<std::uint8_t>(capacity);
  return block;
}

void TJMemberTable::FreeBlock(Block* block) noexcept { TJMemoryBudget::Free(block, Block::Footprint(block->capacity)); }

template <class Key>
std::int32_t TJMemberTable::SmallIndex(std::uint32_t hash, const Key& name) const noexcept {
  Block* small = Small();
  if (!small) return -1;
  const auto bucket = static_cast<std::uint8_t>(hash % kBuckets);
  const std::uint8_t* buckets = small->Buckets();
  for (std::uint32_t i = 0; i < small->count; ++i) {
    if (buckets[i] < bucket) continue;
    if (buckets[i] > bucket) break;
    if (small->Slots()[i].key == name) return static_cast<std::int32_t>(i);
  }
  return -1;
}

namespace {
std::uint32_t KeyHash(const TJString& name) noexcept { return name.Hash(); }
std::uint32_t KeyHash(std::string_view name) noexcept { return TableHash(name); }
}  // namespace

template <class Key>
TJValue* TJMemberTable::FindKey(const Key& name) const noexcept {
  if (IsLarge()) {
    LargeTable::Entry* e = Large().Find(name);
    return e ? &e->value : nullptr;
  }
  const std::int32_t at = SmallIndex(KeyHash(name), name);
  return at < 0 ? nullptr : &Small()->Slots()[at].value;
}
template TJValue* TJMemberTable::FindKey(const TJString&) const noexcept;
template TJValue* TJMemberTable::FindKey(const std::string_view&) const noexcept;

TJValue* TJMemberTable::Put(TJNotify* holder, const TJString& name, const TJValue& value) {
  TJValue* slot = Find(name);
  if (!slot) {
    if (IsLarge())
      slot = &Large().Insert(name)->value;
    else
      slot = InsertSmall(name, name.Hash() % kBuckets);
  }
  Assign(holder, slot, value);
  return slot;
}

void TJMemberTable::Assign(TJNotify* holder, TJValue* slot, const TJValue& value) {
  Hold(holder, value);
  TJValue old(std::move(*slot));
  *slot = value;
  // Last: releasing may destroy objects whose destruction reaches back into this table.
  Unhold(holder, old);
}

TJValue* TJMemberTable::InsertSmall(const TJString& name, std::uint32_t bucket) {
  Block* small = Small();
  const std::uint32_t count = small ? small->count : 0;
  if (count == kLargeFrom) {
    BecomeLarge();
    return &Large().Insert(name)->value;
  }
  // The place in key order.
  std::uint32_t at = 0;
  while (at < count) {
    const std::uint8_t b = small->Buckets()[at];
    if (b > bucket || (b == bucket && CompareKeys(small->Slots()[at].key.View(), name.View(), TJKeyCase::Sensitive) > 0))
      break;
    ++at;
  }
  if (!small || count == small->capacity) {
    GrowSmall(at, name, bucket);
  } else {
    Slot* slots = small->Slots();
    std::uint8_t* buckets = small->Buckets();
    for (std::uint32_t i = count; i > at; --i) {
      new (&slots[i]) Slot(std::move(slots[i - 1]));
      slots[i - 1].~Slot();
      buckets[i] = buckets[i - 1];
    }
    new (&slots[at]) Slot{name, TJValue()};
    buckets[at] = static_cast<std::uint8_t>(bucket);
    ++small->count;
  }
  return &Small()->Slots()[at].value;
}

// A block twice the size (two slots for the first member: objects of one are rare), with
// the new member at `at`.
void TJMemberTable::GrowSmall(std::uint32_t at, const TJString& name, std::uint32_t bucket) {
  Block* old = Small();
  const std::uint32_t count = old ? old->count : 0;
  Block* grown = NewBlock(old ? old->capacity * 2 : 2);
  for (std::uint32_t i = 0, to = 0; i < count; ++i, ++to) {
    if (i == at) ++to;
    new (&grown->Slots()[to]) Slot(std::move(old->Slots()[i]));
    old->Slots()[i].~Slot();
    grown->Buckets()[to] = old->Buckets()[i];
  }
  new (&grown->Slots()[at]) Slot{name, TJValue()};
  grown->Buckets()[at] = static_cast<std::uint8_t>(bucket);
  grown->count = static_cast<std::uint8_t>(count + 1);
  if (old) FreeBlock(old);
  storage_ = reinterpret_cast<std::uintptr_t>(grown);
}

// The members move into a hash-indexed table; their holds go with them.
void TJMemberTable::BecomeLarge() {
  Block* small = Small();
  void* place = TJMemoryBudget::Allocate(sizeof(LargeTable));
  auto* large = new (place) LargeTable(kBuckets, TJKeyCase::Sensitive);
  try {
    for (std::uint32_t i = 0; i < small->count; ++i) large->Insert(small->Slots()[i].key)->value = small->Slots()[i].value;
  } catch (...) {
    large->~LargeTable();
    TJMemoryBudget::Free(place, sizeof(LargeTable));
    throw;
  }
  for (std::uint32_t i = 0; i < small->count; ++i) small->Slots()[i].~Slot();
  FreeBlock(small);
  storage_ = reinterpret_cast<std::uintptr_t>(large) | 1;
}

bool TJMemberTable::Remove(TJNotify* holder, std::string_view name) {
  TJValue old;
  if (IsLarge()) {
    if (!Large().Remove(name, &old)) return false;
  } else {
    const std::int32_t found = SmallIndex(TableHash(name), name);
    if (found < 0) return false;
    Block* small = Small();
    Slot* slots = small->Slots();
    old = std::move(slots[found].value);
    for (auto i = static_cast<std::uint32_t>(found); i + 1 < small->count; ++i) {
      slots[i] = std::move(slots[i + 1]);
      small->Buckets()[i] = small->Buckets()[i + 1];
    }
    slots[--small->count].~Slot();
  }
  ++version_;
  Unhold(holder, old);
  return true;
}

void TJMemberTable::Clear(TJNotify* holder) {
  if (IsLarge()) {
    Large().Clear([&](TJValue& v) {
      ++version_;
      Unhold(holder, v);
    });
    return;
  }
  while (Block* small = Small()) {
    if (small->count == 0) break;
    Slot& last = small->Slots()[small->count - 1];
    TJValue value(std::move(last.value));
    last.~Slot();
    --small->count;
    ++version_;
    Unhold(holder, value);
  }
}

void TJMemberTable::Forget(TJNotify* dying) noexcept {
  const auto forget = [dying](TJValue& v) {
    if (v.IsObject() && static_cast<TJNotify*>(v.ObjectValue()) == dying) v.Clear();
  };
  if (IsLarge()) {
    for (LargeTable::Entry* e : Large().Entries()) forget(e->value);
  } else if (Block* small = Small()) {
    for (std::uint32_t i = 0; i < small->count; ++i) forget(small->Slots()[i].value);
  }
}

}  // namespace scrivel
