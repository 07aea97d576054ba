#include "script/core/member_table.h"

#include "script/core/object.h"

namespace scrivel {

void TJMemberTable::HoldObject(TJNotify* holder, TJObject* o) {
  o->AddWatcher(holder);
  o->AddRef();
}

void TJMemberTable::UnholdObject(TJNotify* holder, TJObject* o) noexcept {
  o->RemoveWatcher(holder);
  o->Release();
}

TJMemberTable::Entry* TJMemberTable::Put(const TJString& name, const TJValue& value) {
  Entry* e = table_.Insert(name);
  Assign(e, value);
  return e;
}

void TJMemberTable::Assign(Entry* entry, const TJValue& value) {
  Hold(holder_, value);
  TJValue old(std::move(entry->value));
  entry->value = value;
  // Last: releasing may destroy objects whose destruction reaches back into this table.
  Unhold(holder_, old);
}

bool TJMemberTable::Remove(std::string_view name) {
  TJValue old;
  if (!table_.Remove(name, &old)) return false;
  Unhold(holder_, old);
  return true;
}

void TJMemberTable::Clear() {
  table_.Clear([this](TJValue& v) { Drop(v); });
}

void TJMemberTable::Forget(TJNotify* dying) noexcept {
  for (Entry* e : table_.Entries()) {
    if (e->value.IsObject() && static_cast<TJNotify*>(e->value.ObjectValue()) == dying) e->value.Clear();
  }
}

}  // namespace scrivel
