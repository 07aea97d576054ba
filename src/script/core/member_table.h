#pragma once
// TJMemberTable: a table of named values (object members, the prototype registry). Every
// object value it stores holds one reference and a destruction watch on the object, taken
// in the name of its holder; when such an object dies, the holder calls Forget and the
// entries holding it become undefined and keep their names. An object is the holder of
// its own member table, so the table needs no watcher list of its own; TJHash is a table
// that stands alone.

#include "script/core/hash_table.h"
#include "script/core/notify.h"
#include "script/core/value.h"

namespace scrivel {

class TJMemberTable {
 public:
  using Table = TCustomHashTable<TJValue>;
  using Entry = Table::Entry;

  explicit TJMemberTable(TJNotify* holder, std::uint32_t buckets = 23, TJKeyCase keyCase = TJKeyCase::Sensitive)
      : holder_(holder), table_(buckets, keyCase) {}
  TJMemberTable(const TJMemberTable&) = delete;
  TJMemberTable& operator=(const TJMemberTable&) = delete;
  ~TJMemberTable() { Clear(); }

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
  // The holder's part of a destruction notice: entries holding `dying` become undefined.
  void Forget(TJNotify* dying) noexcept;

  std::size_t Count() const noexcept { return table_.Count(); }
  const Table::EntryList& Entries() const noexcept { return table_.Entries(); }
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

 private:
  static void HoldObject(TJNotify* holder, TJObject* o);
  static void UnholdObject(TJNotify* holder, TJObject* o) noexcept;
  void Drop(TJValue& value) noexcept { Unhold(holder_, value); }
  TJNotify* holder_;
  Table table_;
};

// A member table that is its own holder.
class TJHash : public TJNotify, public TJMemberTable {
 public:
  explicit TJHash(std::uint32_t buckets = 23, TJKeyCase keyCase = TJKeyCase::Sensitive)
      : TJMemberTable(this, buckets, keyCase) {}

 protected:
  void OnNotify(TJNotify* dying) override { Forget(dying); }
};

}  // namespace scrivel
