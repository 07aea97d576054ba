#include "script/core/member_table.h"

#include "script/core/object.h"

namespace scrivel {

TJHash::~TJHash() { Clear(); }

void TJHash::HoldObject(TJNotify* holder, TJObject* o) {
  o->AddWatcher(holder);
  o->AddRef();
}

void TJHash::UnholdObject(TJNotify* holder, TJObject* o) noexcept {
  o->RemoveWatcher(holder);
  o->Release();
}

TJHash::Entry* TJHash::Put(const TJString& name, const TJValue& value) {
  Entry* e = table_.Insert(name);
  Assign(e, value);
  return e;
}

void TJHash::Assign(Entry* entry, const TJValue& value) {
  Hold(this, value);
  TJValue old(std::move(entry->value));
  entry->value = value;
  // Last: releasing may destroy objects whose destruction reaches back into this table.
  Unhold(this, old);
}

bool TJHash::Remove(std::string_view name) {
  TJValue old;
  if (!table_.Remove(name, &old)) return false;
  Unhold(this, old);
  return true;
}

void TJHash::Clear() {
  table_.Clear([this](TJValue& v) { Drop(v); });
}

void TJHash::OnNotify(TJNotify* dying) {
  for (Entry* e : table_.Entries()) {
    if (e->value.IsObject() && static_cast<TJNotify*>(e->value.ObjectValue()) == dying) e->value.Clear();
  }
}

}  // namespace scrivel
