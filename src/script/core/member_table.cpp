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

TJMemberTable::Entry* TJMemberTable::Put(TJNotify* holder, const TJString& name, const TJValue& value) {
  Entry* e = table_.Insert(name);
  Assign(holder, e, value);
  return e;
}

void TJMemberTable::Assign(TJNotify* holder, Entry* entry, const TJValue& value) {
  Hold(holder, value);
  TJValue old(std::move(entry->value));
  entry->value = value;
  // Last: releasing may destroy objects whose destruction reaches back into this table.
  Unhold(holder, old);
}

bool TJMemberTable::Remove(TJNotify* holder, std::string_view name) {
  TJValue old;
  if (!table_.Remove(name, &old)) return false;
  Unhold(holder, old);
  return true;
}

void TJMemberTable::Clear(TJNotify* holder) {
  table_.Clear([holder](TJValue& v) { Unhold(holder, v); });
}

void TJMemberTable::Forget(TJNotify* dying) noexcept {
  for (Entry* e : table_.Entries()) {
    if (e->value.IsObject() && static_cast<TJNotify*>(e->value.ObjectValue()) == dying) e->value.Clear();
  }
}

}  // namespace scrivel
