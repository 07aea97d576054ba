/*
 * Walks a collection by holding one fetched item at a time. The constructor, moveFirst and
 * moveNext all go through Fetch, which sets current_ and atEnd_ together; atEnd and item only read
 * that state, so asking for an item twice does not advance.
 */
#include "script/automation/enumerator_object.h"

#include "script/automation/activex_object.h"
#include "script/automation/variant_conversion.h"

namespace scrivel {

TJEnumeratorObject::TJEnumeratorObject(TJBaseEngine* engine, TJValueList* args) : TJObject(engine) {
  SetClassName("Enumerator");
  // A value without a server and a server without an enumeration both leave items_ null, so the
  // one check below covers both.
  const automation::TServerRef collection = automation::ServerOf(ArgOrUndefined(args, 0));
  if (collection) items_ = collection->Enumerate();
  if (!items_) throw EJThrow(errors::kEnumeratorError, "Enumerator.Create Error");
  Fetch();
}

const TJMethodTable* TJEnumeratorObject::Methods() const {
  static const TJMethodTable table{{
                                       {"atEnd", &TJEnumeratorObject::DoAtEnd},
                                       {"item", &TJEnumeratorObject::DoItem},
                                       {"moveFirst", &TJEnumeratorObject::DoMoveFirst},
                                       {"moveNext", &TJEnumeratorObject::DoMoveNext},
                                   },
                                   TJObject::Methods()};
  return &table;
}

void TJEnumeratorObject::Fetch() {
  // Cleared first, so that the previous item does not linger once the enumeration has run out.
  current_ = automation::TVariant();
  atEnd_ = !items_ || !items_->Next(current_);
}

bool TJEnumeratorObject::GetIndexedValue(const TJValue& key, TJValue& out, TJValueList* indexArgs) {
  if (!indexArgs && key.IsString() && key.StrValue().View().empty()) {
    out = automation::FromVariant(Engine(), current_);
    return true;
  }
  return TJObject::GetIndexedValue(key, out, indexArgs);
}

// Fetch accepts a null items_, so the move methods can still be called afterwards and simply
// report the end.
void TJEnumeratorObject::ReleaseHeldValues() {
  items_.reset();
  current_ = automation::TVariant();
  atEnd_ = true;
  TJObject::ReleaseHeldValues();
}

void TJEnumeratorObject::DoAtEnd(TJValueList*, TJValue& result) { result.SetBool(atEnd_); }

void TJEnumeratorObject::DoItem(TJValueList*, TJValue& result) { result = automation::FromVariant(Engine(), current_); }

void TJEnumeratorObject::DoMoveFirst(TJValueList*, TJValue& result) {
  if (items_) items_->Reset();
  Fetch();
  result.SetObject(this);
}

void TJEnumeratorObject::DoMoveNext(TJValueList*, TJValue& result) {
  Fetch();
  result.SetObject(this);
}

}  // namespace scrivel
