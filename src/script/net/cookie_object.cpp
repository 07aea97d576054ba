/*
 * Presents a TCookieRecord to scripts as an object whose bracket access, key test and key listing
 * work on the cookie's pairs. The record holds the state, and the property getters read from it.
 * The date object behind `expires` is made on first use and refilled from the record on each read.
 */
#include "script/net/cookie_object.h"

#include "script/net/url_info.h"
#include "script/stdlib/date_object.h"

namespace scrivel {

TJCookieObject::TJCookieObject(TJBaseEngine* engine, TJValueList*) : TJObject(engine) { SetClassName("Cookie"); }

TJCookieObject::~TJCookieObject() { ReleaseHeldValues(); }

// The destructor runs this too, so the pointer is cleared to keep a second run from releasing the
// date twice.
void TJCookieObject::ReleaseHeldValues() {
  if (expires_) expires_->Release();
  expires_ = nullptr;
  TJObject::ReleaseHeldValues();
}

const TJPropertyTable* TJCookieObject::Properties() const {
  using T = TJCookieObject;
  static const TJPropertyTable table{
      prop::String<T>("domain", &T::Domain, &T::SetDomain),
      prop::String<T>("path", &T::Path, &T::SetPath),
      prop::Object<T>("expires", &T::Expires),
      prop::Integer<T>("length", &T::Length),
      prop::String<T>("data", &T::Data),
  };
  return &table;
}

const TJMethodTable* TJCookieObject::Methods() const {
  static const TJMethodTable table{{{"parse", &TJCookieObject::DoParse}}, TJObject::Methods()};
  return &table;
}

TJObject* TJCookieObject::Expires() const {
  if (!expires_) {
    expires_ = NewObject<TJDateObject>(Engine());
    expires_->AddRef();
  }
  // The record's value overwrites the held date here, so a change made to the date object does not
  // outlast the next read.
  expires_->SetDays(record_.expires);
  return expires_;
}

bool TJCookieObject::GetIndexedValue(const TJValue& key, TJValue& out, TJValueList*) {
  out.SetString(TJString(record_.Get(key.ToString().View())));
  return true;
}

void TJCookieObject::PutIndexedValue(const TJValue& key, const TJValue& value, TJValueList*) {
  record_.Set(key.ToString().View(), value.ToString().View());
}

bool TJCookieObject::HasKey(const TJString& name) { return record_.Has(name.View()); }

void TJCookieObject::GetPropertyList(std::vector<TJString>& out) {
  out.clear();
  for (const auto& pair : record_.Pairs()) out.emplace_back(pair.first);
}

void TJCookieObject::DoParse(TJValueList* args, TJValue& result) {
  const std::size_t n = ArgCount(args);
  if (n == 0) return;
  // parse(line) goes with an empty URL; parse(url, line) takes the line from index 1.
  const net::TUrlInfo url = net::TUrlInfo::Parse(n >= 2 ? args->Get(0).ToString().View() : std::string_view());
  record_.Parse(url, args->Get(n >= 2 ? 1 : 0).ToString().View());
  result.SetObject(this);
}

}  // namespace scrivel
