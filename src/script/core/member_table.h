#pragma once
// TJMemberTable: a table of named values (object members, the prototype registry). Every
// object value it stores holds one reference and a destruction watch on the object, taken
// in the name of the holder that each change names; when such an object dies, the holder
// calls Forget and the entries holding it become undefined and keep their names. An
// object is the holder of its own member table, so the table carries neither a watcher
// list nor a pointer back; TJHash is a table that stands alone. The holder empties the
// table (Clear) before it goes.

#include "script/core/hash_table.h"
#include "script/core/notify.h"
#include "script/core/value.h"

namespace scrivel {

class TJMemberTable {
 public:
  using Table = TCustomHashTable<TJValue>;
  using Entry = Table::Entry;

  explicit TJMemberTable(std::uint32_t buckets = 23, TJKeyCase keyCase = TJKeyCase::Sensitive)
      : table_(buckets, keyCase) {}
  TJMemberTable(const TJMemberTable&) = delete;
  TJMemberTable& operator=(const TJMemberTable&) = delete;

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
  Entry* Put(TJNotify* holder, const TJString& name, const TJValue& value);
  // Overwrites the value of an entry of this table.
  void Assign(TJNotify* holder, Entry* entry, const TJValue& value);
  bool Remove(TJNotify* holder, std::string_view name);
  void Clear(TJNotify* holder);
  template <class Pred>
  void RemoveIf(TJNotify* holder, Pred&& pred) {
    table_.RemoveIf(pred, [holder](TJValue& v) { Unhold(holder, v); });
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
  Table table_;
};

// A member table that is its own holder.
class TJHash : public TJNotify {
 public:
  explicit TJHash(std::uint32_t buckets = 23, TJKeyCase keyCase = TJKeyCase::Sensitive) : table_(buckets, keyCase) {}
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
