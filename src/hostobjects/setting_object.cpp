/*
 * Gives scripts the option and value of one record in a skin window's Settings list. Bind
 * remembers window, index and id instead of a pointer; Element() resolves them afresh on each
 * access, and Record() turns a missing record into the unbound error.
 */
#include "hostobjects/setting_object.h"

#include "app/setting.h"
#include "script/core/error_names.h"
#include "script/core/exceptions.h"

namespace tavolin {

TSettingObject::TSettingObject(scrivel::TJBaseEngine* engine, scrivel::TJValueList*) : THostObject(engine, "setting") {}

const scrivel::TJPropertyTable* TSettingObject::Properties() const {
  using T = TSettingObject;
  static const scrivel::TJPropertyTable table{
      hostprop::SkinName<T>(),
      hostprop::Id<T>(),
      scrivel::prop::String<T>("option", &T::Option, &T::SetOption),
      scrivel::prop::String<T>("value", &T::Value, &T::SetValue),
  };
  return &table;
}

void TSettingObject::SetValue(const std::string& value) {
  // Counts bytes, not characters; exactly kMaxValueBytes still passes. An overlong value raises
  // this error even when unbound.
  if (value.size() > TSetting::kMaxValueBytes) {
    throw scrivel::EJThrow(scrivel::errors::kRangeError, "setting value longer than " +
                                                             std::to_string(TSetting::kMaxValueBytes) + " bytes");
  }
  Record().value = value;
}

// The last record with the id wins; without one the earlier record stays bound.
void TSettingObject::Bind(TSkinForm* window) {
  if (!window) return;
  if (TSettingData* record = window->Settings.Find(Id())) {
    recordOwner_ = window;
    // The distance from the first record is the index: the third record gives 2.
    recordIndex_ = static_cast<std::size_t>(record - &window->Settings[0]);
    recordId_ = record->id;
  }
}

TSettingData* TSettingObject::Element() const {
  if (!recordOwner_ || recordIndex_ >= recordOwner_->Settings.size()) return nullptr;
  TSettingData& record = recordOwner_->Settings[recordIndex_];
  // After a reload another record may sit at this index; the id comparison then answers null.
  return record.id == recordId_ ? &record : nullptr;
}

TSettingData& TSettingObject::Record() const {
  TSettingData* record = Element();
  if (!record) RaiseUnbound();
  return *record;
}

}  // namespace tavolin
