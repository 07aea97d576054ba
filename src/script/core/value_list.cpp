#include "script/core/value_list.h"

#include <algorithm>
#include <bit>
#include <string>

#include "script/core/error_names.h"
#include "script/core/exceptions.h"
#include "script/core/member_table.h"
#include "script/core/memory_budget.h"
#include "script/core/object.h"

namespace scrivel {

// All zero bytes, so it reads as undefined even before its constructor has run.
const TJValue kUndefinedArgument;

TJValueStore::~TJValueStore() { Clear(); }

void TJValueStore::Grow(std::size_t count) {
  if (count > kMaxListItems)
    throw EJThrow(errors::kRangeError, "list too long: more than " + std::to_string(kMaxListItems) + " items");
  // A small list grows by half: its unused room is resident, and stays at half its items
  // at most (an array of three items has room for three, not four). A mapped one grows to
  // the next power of two, doubling: its unused room costs nothing until used, while each
  // growth holds both blocks.
  const std::size_t capacity = items_.capacity();
  const bool mapped = capacity * sizeof(TJValue) >= TJMemoryBudget::kMappedFrom;
  const std::size_t grown = mapped ? std::bit_ceil(capacity + 1) : capacity + capacity / 2;
  items_.reserve(std::min(std::max(count, grown), kMaxListItems));
}

void TJValueStore::LinkObject(TJObject* object, TJTakeRef take) {
  object->AddWatcher(holder_);
  if (take == TJTakeRef::Yes) object->AddRef();
}

void TJValueStore::Add(const TJValue& value, TJTakeRef take) {
  Reserve(items_.size() + 1);
  items_.push_back(value);
  Link(value, take);
}

void TJValueStore::Add(TJValue&& value, TJTakeRef take) {
  Reserve(items_.size() + 1);
  Link(value, take);
  items_.push_back(std::move(value));
}

void TJValueStore::Insert(std::size_t index, const TJValue& value) {
  index = std::min(index, items_.size());
  Reserve(items_.size() + 1);
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), value);
  Link(value, TJTakeRef::Yes);
}

void TJValueStore::Delete(std::size_t index) {
  TJValue old(std::move(items_[index]));
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
  TJHash::Unhold(holder_, old);
}

void TJValueStore::Clear() {
  while (!items_.empty()) {
    TJValue old(std::move(items_.back()));
    items_.pop_back();
    TJHash::Unhold(holder_, old);
  }
}

void TJValueStore::SetCount(std::size_t n) {
  while (items_.size() > n) Delete(items_.size() - 1);
  Reserve(n);
  if (items_.size() < n) items_.resize(n);
}

void TJValueStore::Assign(const TJValueStore& other) {
  if (&other == this) return;
  Replace(other.items_);
}

void TJValueStore::Replace(Store items) {
  for (const TJValue& v : items) Link(v, TJTakeRef::Yes);
  items.swap(items_);
  for (std::size_t i = items.size(); i-- > 0;) TJHash::Unhold(holder_, items[i]);
}

void TJValueStore::Sort(const std::function<int(const TJValue&, const TJValue&)>& compare) {
  Store snapshot = items_;
  // Pin the objects of the snapshot: the comparison may drop them from the list.
  TJValueList pin;
  for (const TJValue& v : snapshot) pin.Add(v);
  std::stable_sort(snapshot.begin(), snapshot.end(),
                   [&](const TJValue& a, const TJValue& b) { return compare(a, b) < 0; });
  Replace(std::move(snapshot));
}

void TJValueStore::Forget(TJNotify* dying) noexcept {
  for (TJValue& v : items_) {
    if (v.IsObject() && static_cast<TJNotify*>(v.ObjectValue()) == dying) v.Clear();
  }
}

}  // namespace scrivel
