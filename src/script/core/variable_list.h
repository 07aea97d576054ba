#pragma once
// The variables of one scope, in the order they were defined.
//
// A scope emptied for reuse (a pooled activation, TJSymbolTablePool) keeps the names of
// its former variables as spares after the live ones, their values undefined. The next
// call of the same function defines the same names in the same order, so each definition
// takes its spare over instead of copying the name into a new entry, and emptying the
// scope again releases values alone. A name that does not follow the spares' order drops
// the spares left. Live and spare names are always distinct.

#include <cstdint>
#include <utility>
#include <vector>

#include "script/core/byte_string.h"
#include "script/core/value.h"

namespace scrivel {

struct TJVariable {
  // Spelled out: clang 14 cannot build an aggregate from parentheses (emplace_back).
  TJVariable(const TJString& n, std::uint32_t h, const TJValue& v) : name(n), hash(h), value(v) {}
  TJVariable(const TJString& n, std::uint32_t h, TJValue&& v) : name(n), hash(h), value(std::move(v)) {}
  TJString name;
  std::uint32_t hash;
  TJValue value;
};

class TJVariableList {
 public:
  // The live variables only.
  std::size_t size() const noexcept { return live_; }
  bool empty() const noexcept { return live_ == 0; }
  std::size_t capacity() const noexcept { return items_.capacity(); }
  TJVariable& operator[](std::size_t i) noexcept { return items_[i]; }
  TJVariable* data() noexcept { return items_.data(); }
  TJVariable* begin() noexcept { return items_.data(); }
  TJVariable* end() noexcept { return items_.data() + live_; }
  const TJVariable* begin() const noexcept { return items_.data(); }
  const TJVariable* end() const noexcept { return items_.data() + live_; }
  TJVariable& back() noexcept { return items_[live_ - 1]; }

  // Whether the next spare has this name (which is then not live).
  bool NextSpareIs(const TJString& name) const noexcept {
    return live_ < items_.size() && items_[live_].name.SameBytesAs(name);
  }
  // That spare, made the last live variable; null when the next spare has another name.
  TJVariable* Revive(const TJString& name) noexcept { return NextSpareIs(name) ? &items_[live_++] : nullptr; }
  // A new last variable, undefined or holding `value`; the name must not be live.
  [[gnu::always_inline]] TJVariable& emplace_back(const TJString& name, std::uint32_t hash) {
    if (TJVariable* v = Revive(name)) return *v;
    return Append(name, hash, TJValue());
  }
  template <class V>
  [[gnu::always_inline]] TJVariable& emplace_back(const TJString& name, std::uint32_t hash, V&& value) {
    if (TJVariable* v = Revive(name)) {
      v->value = std::forward<V>(value);
      return *v;
    }
    return Append(name, hash, std::forward<V>(value));
  }
  void pop_back() noexcept {
    DropSpares();
    items_.pop_back();
    --live_;
  }
  void erase(TJVariable* v) {
    items_.erase(items_.begin() + (v - items_.data()));
    --live_;
  }
  // Makes the last live variable a spare once its value has been taken out.
  void RetireLast() noexcept { --live_; }

 private:
  template <class V>
  [[gnu::noinline]] TJVariable& Append(const TJString& name, std::uint32_t hash, V&& value) {
    DropSpares();
    TJVariable& v = items_.emplace_back(name, hash, std::forward<V>(value));
    ++live_;
    return v;
  }
  void DropSpares() noexcept { items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(live_), items_.end()); }

  std::vector<TJVariable> items_;
  std::size_t live_ = 0;
};

}  // namespace scrivel
