#pragma once
// TJHash: a table of named values (object members, the prototype registry). Every object
// value it stores holds one reference and a destruction watch on the object; when such an
// object dies, the entries holding it become undefined and keep their names.

#include "script/core/hash_table.h"
#include "script/core/notify.h"
#include "script/core/value.h"

namespace scrivel {

class TJHash : public TJNotify {
 public:
  using Table = TCustomHashTable<TJValue>;
  using Entry = Table::Entry;

  explicit TJHash(std::uint32_t buckets = 23, TJKeyCase keyCase = TJKeyCase::Sensitive) : table_(buckets, keyCase) {}
  ~TJHash() override;

  const TJValue* Get(const TJString& name) const noexcept {
    const Entry* e = table_.Find(name);
    return e ? &e->value : nullptr;
  }
  const TJValue* Get(std::string_view name) const noexcept {
    const Entry* e = table_.Find(name);
    return e ? &e->value : nullptr;
  }
  Entry* FindEntry(const TJString& name) const noexcept { return table_.Find(name); }
  bool Has(const TJString& name) const noexcept { return table_.Find(name) != nullptr; }
  bool Has(std::string_view name) const noexcept { return table_.Find(name) != nullptr; }

  // Inserts or overwrites; the entry stays where it is.
  Entry* Put(const TJString& name, const TJValue& value);
  // Overwrites the value of an entry of this table.
  void Assign(Entry* entry, const TJValue& value);
  bool Remove(std::string_view name);
  void Clear();
  template <class Pred>
  void RemoveIf(Pred&& pred) {
    table_.RemoveIf(pred, [this](TJValue& v) { Drop(v); });
  }

  std::size_t Count() const noexcept { return table_.Count(); }
  const std::vector<Entry*>& Entries() const noexcept { return table_.Entries(); }
  std::uint32_t Version() const noexcept { return table_.Version(); }
  bool KeyBefore(const TJString& a, const TJString& b) const noexcept { return table_.KeyBefore(a, b); }

  // Takes a reference and a watch on an object value (what storing into a holder means).
  static void Hold(TJNotify* holder, const TJValue& value) {
    if (value.IsObject()) HoldObject(holder, value.ObjectValue());
  }
  // Gives both back; may destroy the object.
  static void Unhold(TJNotify* holder, const TJValue& value) noexcept {
    if (value.IsObject()) UnholdObject(holder, value.ObjectValue());
  }

 protected:
  void OnNotify(TJNotify* dying) override;

 private:
  static void HoldObject(TJNotify* holder, TJObject* o);
  static void UnholdObject(TJNotify* holder, TJObject* o) noexcept;
  void Drop(TJValue& value) noexcept { Unhold(this, value); }
  Table table_;
};

}  // namespace scrivel
