/*
 * Pairs a held strings object with a vector of check marks and passes both to a check-list dialog.
 * Scripts reach the strings directly through `items`, so the marks can lag behind; they are read
 * through Checks(), which first fits them to the current count. Index arguments are tested against
 * that same count before a mark is touched. Once the strings object is gone, the pointer is null
 * and the list acts as empty.
 */
#include "script/stdlib/check_list_box.h"

#include "script/core/error_names.h"
#include "script/core/member_table.h"
#include "script/ext/strings_object.h"
#include "script/stdlib/dialogs.h"

namespace scrivel {

TJCheckListBox::TJCheckListBox(TJBaseEngine* engine, TJValueList* args) : TJObject(engine) {
  SetClassName("CheckListBox");
  items_ = NewObject<TJStringsObject>(engine, nullptr,
                                      engine ? TJRegistration::Registered : TJRegistration::Unregistered);
  TJHash::Hold(this, TJValue::Object(items_));
}

TJCheckListBox::~TJCheckListBox() { ReleaseHeldValues(); }

// Clears items_ before dropping the hold, so code run by Unhold finds no pointer to an object that
// may be going away. A second call, such as the destructor's after an earlier release, skips the
// drop and only reaches the base class.
void TJCheckListBox::ReleaseHeldValues() {
  TJObject* old = items_;
  items_ = nullptr;
  if (old) TJHash::Unhold(this, TJValue::Object(old));
  TJObject::ReleaseHeldValues();
}

// The strings object can die before this one; forgetting it here keeps Count() and DoExecute from
// following a dangling pointer.
void TJCheckListBox::OnNotify(TJNotify* dying) {
  if (static_cast<TJNotify*>(items_) == dying) items_ = nullptr;
}

const TJPropertyTable* TJCheckListBox::Properties() const {
  using T = TJCheckListBox;
  static const TJPropertyTable table{
      prop::Object<T>("items", &T::Items),
      prop::Integer<T>("count", &T::Count),
      prop::Integer<T>("index", &T::Index),
  };
  return &table;
}

const TJMethodTable* TJCheckListBox::Methods() const {
  using T = TJCheckListBox;
  static const TJMethodTable table{{
                                       {"getChecked", &T::DoGetChecked},
                                       {"setChecked", &T::DoSetChecked},
                                       {"execute", &T::DoExecute},
                                   },
                                   TJObject::Methods()};
  return &table;
}

TJObject* TJCheckListBox::Items() const { return items_; }

std::int32_t TJCheckListBox::Count() const { return items_ ? static_cast<std::int32_t>(items_->List().count()) : 0; }

// Marks belong to positions: if three marks meet two items, the third is dropped, and an item
// added after that starts unchecked.
std::vector<bool>& TJCheckListBox::Checks() {
  checks_.resize(static_cast<std::size_t>(Count()), false);
  return checks_;
}

// Reads the first argument, so callers check the argument count beforehand. An empty list refuses
// every index.
std::size_t TJCheckListBox::CheckedIndex(TJValueList* args, const char* message) {
  const std::int32_t i = args->Get(0).ToInteger();
  if (i < 0 || i >= Count()) throw EJThrow(errors::kIndexError, message);
  return static_cast<std::size_t>(i);
}

void TJCheckListBox::DoGetChecked(TJValueList* args, TJValue& result) {
  if (ArgCount(args) == 0) return result.SetBool(false);
  const std::size_t i = CheckedIndex(args, "CheckListBox.getChecked Index Error");
  result.SetBool(Checks()[i]);
}

// With fewer than two arguments no mark changes; the object itself is still the result, so calls
// can be chained.
void TJCheckListBox::DoSetChecked(TJValueList* args, TJValue& result) {
  result.SetObject(this);
  if (ArgCount(args) < 2) return;
  const std::size_t i = CheckedIndex(args, "CheckListBox.setChecked Index Error");
  Checks()[i] = args->Get(1).ToBoolean();
}

void TJCheckListBox::DoExecute(TJValueList* args, TJValue& result) {
  CheckListRequest request;
  request.caption = dialogCaption(Engine(), args, 0);
  if (ArgCount(args) > 1) request.text = args->Get(1).ToString().Std();
  request.index = ArgCount(args) > 2 ? args->Get(2).ToInteger() : 0;
  request.clientWidth = dialogExtent(ArgCount(args) > 3 ? args->Get(3).ToInteger() : 0, CheckListRequest::kClientWidth);
  request.clientHeight = dialogExtent(ArgCount(args) > 4 ? args->Get(4).ToInteger() : 0, CheckListRequest::kClientHeight);
  if (items_) request.items = items_->List().lines();
  request.checked = Checks();
  const CheckListResult answer = dialogsOf(Engine()).ShowCheckList(request);
  if (answer.accepted) {
    // Only an accepted dialog replaces the marks; the Checks() call then trims or pads them to the
    // item count.
    checks_ = answer.checked;
    Checks();
  }
  // Stored even when the dialog was not accepted, unlike the marks.
  index_ = answer.index;
  result.SetBool(answer.accepted);
}

}  // namespace scrivel
