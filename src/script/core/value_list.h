#pragma once
// TJValueStore: a list of values, as arrays keep their elements. Each object item holds
// a destruction watch, taken in the name of the store's holder, and, unless the caller
// hands over a reference it already holds, one reference. The holder passes destruction
// notices on (Forget): the positions of a dead object become undefined. An array is the
// holder of its elements, so they carry no watcher list of their own.
// TJValueList: a store that is its own holder (argument lists, lists that stand alone).

#include <functional>
#include <vector>

#include "script/core/member_table.h"
#include "script/core/memory_budget.h"
#include "script/core/notify.h"
#include "script/core/value.h"

namespace scrivel {

enum class TJTakeRef : std::uint8_t { Yes, No };

// The most items a list (an array's elements) holds: growing past it raises "ERangeError"
// before any memory is taken.
inline constexpr std::size_t kMaxListItems = std::size_t(1) << 24;

class TJValueStore {
 public:
  explicit TJValueStore(TJNotify* holder) noexcept : holder_(holder) {}
  TJValueStore(const TJValueStore&) = delete;
  TJValueStore& operator=(const TJValueStore&) = delete;
  ~TJValueStore();

  // TJTakeRef::No adopts a reference the caller already holds.
  void Add(const TJValue& value, TJTakeRef take = TJTakeRef::Yes);
  void Add(TJValue&& value, TJTakeRef take = TJTakeRef::Yes);
  void AddBool(bool b) { Add(TJValue::Bool(b)); }
  void AddInteger(std::int32_t i) { Add(TJValue::Integer(i)); }
  void AddDouble(double d) { Add(TJValue::Double(d)); }
  void AddString(TJString s) { Add(TJValue::String(std::move(s))); }
  void AddObject(TJObject* o, TJTakeRef take = TJTakeRef::Yes) { Add(TJValue::Object(o), take); }
  void Insert(std::size_t index, const TJValue& value);
  // Index must be below Count().
  const TJValue& Get(std::size_t index) const noexcept { return items_[index]; }
  void Get(std::size_t index, TJValue& out) const { out = items_[index]; }
  void Set(std::size_t index, const TJValue& value) { Set(index, TJValue(value)); }
  void Set(std::size_t index, TJValue&& value) {
    Link(value, TJTakeRef::Yes);
    TJValue old(std::move(items_[index]));
    items_[index] = std::move(value);
    TJHash::Unhold(holder_, old);
  }
  void Delete(std::size_t index);
  void Clear();
  std::size_t Count() const noexcept { return items_.size(); }
  void SetCount(std::size_t n);
  void Assign(const TJValueStore& other);
  // Stable sort by `compare` (negative, zero, positive). The comparison may run script
  // code: it sorts a snapshot, which then replaces the items.
  void Sort(const std::function<int(const TJValue&, const TJValue&)>& compare);
  // The items' storage: counted against the memory budget, small ones from the block pool.
  using Store = std::vector<TJValue, TJBudgetAllocator<TJValue>>;
  // Replaces every item, taking references on the new items before releasing the old.
  void Replace(Store items);
  const Store& Items() const noexcept { return items_; }
  // The holder's part of a destruction notice: items holding `dying` become undefined.
  void Forget(TJNotify* dying) noexcept;

 private:
  void Link(const TJValue& value, TJTakeRef take) {
    if (value.IsObject()) LinkObject(value.ObjectValue(), take);
  }
  void LinkObject(TJObject* object, TJTakeRef take);
  // Room for `count` items, checked against the item limit and the memory budget first.
  void Reserve(std::size_t count) {
    if (count > items_.capacity()) Grow(count);
  }
  [[gnu::noinline]] void Grow(std::size_t count);
  TJNotify* holder_;
  Store items_;
};

class TJValueList : public TJNotify, public TJValueStore {
 public:
  TJValueList() noexcept : TJValueStore(this) {}

 protected:
  void OnNotify(TJNotify* dying) override { Forget(dying); }
};

// The argument `index` of a native call, undefined when absent.
extern const TJValue kUndefinedArgument;
inline const TJValue& ArgOrUndefined(const TJValueList* args, std::size_t index) noexcept {
  return args && index < args->Count() ? args->Get(index) : kUndefinedArgument;
}
inline std::size_t ArgCount(const TJValueList* args) noexcept { return args ? args->Count() : 0; }

}  // namespace scrivel
