/*
 * Keeps named values in one tagged word, storage_, which moves from empty to a small block or the
 * object's room, and past 64 members to a hash table. Lookups, writes and removals first decode
 * that word, then work on either form. Put finds or creates a slot and leaves the value to Assign,
 * which trades the old value's reference and watch for the new one's. Since giving a value back
 * can destroy objects that reach into this same table, Assign, Remove and Clear settle their own
 * state before calling Unhold. The holder passed when removing must be the one that was passed
 * when storing.
 */
#include "script/core/member_table.h"

#include "script/core/memory_budget.h"
#include "script/core/object.h"

namespace scrivel {

TJMemberTable::~TJMemberTable() {
  if (IsLarge()) {
    LargeTable* large = &Large();
    large->~LargeTable();
    TJMemoryBudget::Free(large, sizeof(LargeTable));
  } else {
    const std::uint32_t capacity = capacity_;
    if (const Small small = Detach()) {
      for (std::uint32_t i = 0; i < small.shape->Count(); ++i) small.values[i].~TJValue();
      small.shape->Release();
      FreeSmall(small, capacity);
    }
  }
}

void TJMemberTable::HoldObject(TJNotify* holder, TJObject* o) {
  o->AddWatcher(holder);
  o->AddRef();
}

// The watch goes first, because Release may destroy the object and the holder must not be notified
// of a death it caused by letting go.
void TJMemberTable::UnholdObject(TJNotify* holder, TJObject* o) noexcept {
  o->RemoveWatcher(holder);
  o->Release();
}

// Allocation may throw, so capacity_ changes only afterwards. The shape and values are still raw
// memory, which the caller must fill.
TJMemberTable::Block* TJMemberTable::NewBlock(std::uint32_t capacity) {
  auto* block = static_cast<Block*>(TJMemoryBudget::Allocate(Block::Footprint(capacity)));
  capacity_ = static_cast<std::uint8_t>(capacity);
  return block;
}

// The values start right after the block's header, so one Block back is the allocated address.
// `capacity` must be the one the block was allocated with, as it determines the size refunded to
// the budget.
void TJMemberTable::FreeSmall(const Small& small, std::uint32_t capacity) noexcept {
  if (!small.inRoom) TJMemoryBudget::Free(reinterpret_cast<Block*>(small.values) - 1, Block::Footprint(capacity));
}

TJMemberTable::Small TJMemberTable::Detach() noexcept {
  const Small small = SmallPart();
  storage_ = 0;
  return small;
}

void TJMemberTable::UseRoom(std::uint8_t room) noexcept {
  storage_ = kEmptyRoom;
  capacity_ = room;
}

namespace {
// Put places a name by its TJString hash while Remove searches by TableHash, so both must agree
// for equal bytes.
std::uint32_t KeyHash(const TJString& name) noexcept { return name.Hash(); }
std::uint32_t KeyHash(std::string_view name) noexcept { return TableHash(name); }
}  // namespace

template <class Key>
TJValue* TJMemberTable::FindKey(const Key& name) const noexcept {
  if (IsLarge()) {
    LargeTable::Entry* e = Large().Find(name);
    return e ? &e->value : nullptr;
  }
  const Small small = SmallPart();
  const std::int32_t at = SmallIndex(small, KeyHash(name), name);
  return at < 0 ? nullptr : &small.values[at];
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
  // Holding the new value before giving back the old keeps an object alive when it replaces
  // itself: its count goes 1, 2, 1 instead of touching 0.
  Hold(holder, value);
  TJValue old(std::move(*slot));
  *slot = value;
  // Last: releasing may destroy objects whose destruction reaches back into this table.
  Unhold(holder, old);
}

// A first block has room for two (objects of one member are rare); a full one doubles.
TJValue* TJMemberTable::InsertSmall(const TJString& name, std::uint32_t bucket) {
  const Small small = SmallPart();
  TJShape* shape = small ? small.shape : TJShape::Empty();
  const std::uint32_t count = shape->Count();
  if (count == kLargeFrom) {
    BecomeLarge();
    return &Large().Insert(name)->value;
  }
  std::uint32_t at = 0;
  // The new layout is obtained before anything moves, so a failed allocation below only has to
  // release it and the table stays as it was.
  TJShape* next = shape->With(name, static_cast<std::uint8_t>(bucket), &at);
  if ((!small && storage_ != kEmptyRoom) || count == capacity_) {
    const std::uint32_t oldCapacity = capacity_;
    Block* grown = nullptr;
    try {
      grown = NewBlock(small ? count * 2 : 2);
    } catch (...) {
      next->Release();
      throw;
    }
    // Leaves a gap at the new key's position: with two members and `at` 1, value 0 stays at 0 and
    // value 1 goes to 2.
    for (std::uint32_t i = 0; i < count; ++i) {
      new (&grown->Values()[i < at ? i : i + 1]) TJValue(std::move(small.values[i]));
      small.values[i].~TJValue();
    }
    new (&grown->Values()[at]) TJValue();
    if (small) {
      small.shape->Release();
      FreeSmall(small, oldCapacity);
    }
    grown->shape = next;
    storage_ = reinterpret_cast<std::uintptr_t>(grown);
    return &grown->Values()[at];
  }
  // In an empty room `small` tests false, yet its values pointer already points at the room.
  TJValue* values = small.values;
  // Runs backwards so that each target is unoccupied: with three members and `at` 1, 2 moves to 3,
  // then 1 to 2.
  for (std::uint32_t i = count; i > at; --i) {
    new (&values[i]) TJValue(std::move(values[i - 1]));
    values[i - 1].~TJValue();
  }
  new (&values[at]) TJValue();
  if (small) small.shape->Release();
  SetSmallShape(next);
  return &values[at];
}

bool TJMemberTable::Adopt(TJShape* layout) {
  if (storage_ && storage_ != kEmptyRoom) return false;
  const std::uint32_t count = layout->Count();
  TJValue* values = nullptr;
  if (storage_ == kEmptyRoom && count <= capacity_) {
    values = Room();
    storage_ = reinterpret_cast<std::uintptr_t>(layout) | 2;
  } else {
    // At least one, since growth doubles the count and an empty layout in a full block would
    // double 0 to 0.
    Block* block = NewBlock(std::max<std::uint32_t>(count, 1));
    block->shape = layout;
    storage_ = reinterpret_cast<std::uintptr_t>(block);
    values = block->Values();
  }
  for (std::uint32_t i = 0; i < count; ++i) new (&values[i]) TJValue();
  layout->AddRef();
  return true;
}

// The members move into a hash-indexed table; their holds go with them.
void TJMemberTable::BecomeLarge() {
  const Small small = SmallPart();
  const TJShape& shape = *small.shape;
  void* place = TJMemoryBudget::Allocate(sizeof(LargeTable));
  auto* large = new (place) LargeTable(kBuckets, TJKeyCase::Sensitive);
  try {
    // Values are copied, not moved, so that a throw midway leaves the small table intact.
    for (std::uint32_t i = 0; i < shape.Count(); ++i) large->Insert(shape.Key(i))->value = small.values[i];
  } catch (...) {
    large->~LargeTable();
    TJMemoryBudget::Free(place, sizeof(LargeTable));
    throw;
  }
  for (std::uint32_t i = 0; i < shape.Count(); ++i) small.values[i].~TJValue();
  small.shape->Release();
  FreeSmall(small, capacity_);
  storage_ = reinterpret_cast<std::uintptr_t>(large) | 1;
}

bool TJMemberTable::Remove(TJNotify* holder, std::string_view name) {
  TJValue old;
  if (IsLarge()) {
    if (!Large().Remove(name, &old)) return false;
  } else {
    const Small small = SmallPart();
    const std::int32_t found = SmallIndex(small, TableHash(name), name);
    if (found < 0) return false;
    const auto gone = static_cast<std::uint32_t>(found);
    TJShape* rest = small.shape->Selecting([gone](std::uint32_t i) { return i != gone; });
    TJValue* values = small.values;
    const std::uint32_t count = small.shape->Count();
    old = std::move(values[gone]);
    // Closes the gap: removing index 1 of four moves 2 to 1 and 3 to 2, then the leftover last
    // slot is destroyed. The capacity stays.
    for (std::uint32_t i = gone; i + 1 < count; ++i) values[i] = std::move(values[i + 1]);
    values[count - 1].~TJValue();
    small.shape->Release();
    SetSmallShape(rest);
  }
  ++version_;
  Unhold(holder, old);
  return true;
}

// The block leaves the table first: what giving back a value destroys then finds the table
// empty rather than half taken apart.
void TJMemberTable::Clear(TJNotify* holder) {
  if (IsLarge()) {
    Large().Clear([&](TJValue& v) {
      ++version_;
      Unhold(holder, v);
    });
    return;
  }
  // Detaching also gives up the room, so a member added while values are being released gets a new
  // block instead of overwriting those still waiting.
  const Small small = Detach();
  if (!small) return;
  const std::uint32_t count = small.shape->Count();
  small.shape->Release();
  const std::uint32_t capacity = capacity_;
  capacity_ = 0;
  struct Release {
    const Small& small;
    std::uint32_t capacity;
    ~Release() { FreeSmall(small, capacity); }
  } release{small, capacity};
  for (std::uint32_t i = count; i-- > 0;) {
    TJValue value(std::move(small.values[i]));
    small.values[i].~TJValue();
    ++version_;
    Unhold(holder, value);
  }
}

// Clears without Unhold, since the object is already being destroyed. The scan goes on after a
// match because several names may hold the same object, and version_ stays because no member is
// removed.
void TJMemberTable::Forget(TJNotify* dying) noexcept {
  const auto forget = [dying](TJValue& v) {
    if (v.IsObject() && static_cast<TJNotify*>(v.ObjectValue()) == dying) v.Clear();
  };
  if (IsLarge()) {
    for (LargeTable::Entry* e : Large().Entries()) forget(e->value);
  } else if (const Small small = SmallPart()) {
    for (std::uint32_t i = 0; i < small.shape->Count(); ++i) forget(small.values[i]);
  }
}

}  // namespace scrivel
