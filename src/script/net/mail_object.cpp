/*
 * Presents a TMailMessage to scripts as an object whose unknown member names are header fields.
 * The attachment paths exist twice, in the list object that scripts edit and in message_. Outgoing
 * copies the list into the message and has to be used before composing; Received copies the other
 * way after a parse.
 */
#include "script/net/mail_object.h"

#include "script/ext/strings_object.h"

namespace scrivel {

TJMailObject::TJMailObject(TJBaseEngine* engine, TJValueList*)
    : TJObject(engine), attachments_(NewObject<TJStringsObject>(engine)) {
  SetClassName("Mail");
  // This reference is given back in ReleaseHeldValues.
  attachments_->AddRef();
}

TJMailObject::~TJMailObject() { ReleaseHeldValues(); }

void TJMailObject::ReleaseHeldValues() {
  if (attachments_) attachments_->Release();
  // The destructor calls this method again, and the null keeps the list from being released twice.
  attachments_ = nullptr;
  TJObject::ReleaseHeldValues();
}

const TJPropertyTable* TJMailObject::Properties() const {
  using T = TJMailObject;
  static const TJPropertyTable table{
      prop::Integer<T>("number", &T::Number),
      prop::Integer<T>("length", &T::Length),
      prop::Object<T>("attachments", &T::Attachments),
      prop::String<T>("header", &T::Header),
      prop::String<T>("body", &T::Body),
      prop::String<T>("message", &T::Text, &T::SetText),
  };
  return &table;
}

const TJMethodTable* TJMailObject::Methods() const {
  static const TJMethodTable table{{{"clear", &TJMailObject::DoClear}}, TJObject::Methods()};
  return &table;
}

TJObject* TJMailObject::Attachments() const { return attachments_; }

bool TJMailObject::GetValue(const TJString& name, TJValue& out, TJValueList* indexArgs) {
  // Declared members come first: "header" reads the property even if a field has that name.
  if (TJObject::GetValue(name, out, indexArgs)) return true;
  const std::string* field = message_.Field(name.View());
  if (!field) return false;
  out.SetString(TJString(*field));
  return true;
}

bool TJMailObject::SetValue(const TJString& name, const TJValue& value, TJValueList* indexArgs) {
  // What the base class does not take becomes a header field with the value as text, so assigning
  // to a new name succeeds.
  if (TJObject::SetValue(name, value, indexArgs)) return true;
  message_.SetField(name.View(), value.ToString().View());
  return true;
}

bool TJMailObject::HasKey(const TJString& name) { return message_.Field(name.View()) || TJObject::HasKey(name); }

void TJMailObject::GetPropertyList(std::vector<TJString>& out) {
  out.clear();
  for (const auto& field : message_.Fields()) out.emplace_back(field.first);
}

net::TMailMessage& TJMailObject::Outgoing() {
  if (attachments_) message_.attachments = attachments_->List().lines();
  return message_;
}

void TJMailObject::Received() {
  if (!attachments_) return;
  attachments_->List().clear();
  for (const std::string& path : message_.attachments) attachments_->List().add(path);
}

void TJMailObject::DoClear(TJValueList*, TJValue& result) {
  message_.Clear();
  ClearDataMembers();
  // Clear has emptied message_.attachments, so this empties the script's list as well.
  Received();
  result.SetObject(this);
}

}  // namespace scrivel
