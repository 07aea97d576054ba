/*
 * Implements the script objects for request and response headers, in which a header is simply a
 * data member. Members a script puts on the request object are read back for sending, while the
 * response object is refilled from a parsed head that replaces its earlier members.
 */
#include "script/net/http_header_objects.h"

#include "script/net/cookie_object.h"

namespace scrivel {
namespace {

// Functions are left out, so methods a script attaches to the object are not sent as headers.
std::vector<TJString> dataMembers(TJObject& object) {
  std::vector<TJString> names;
  object.ListMembers(names, 0, TJObject::KindBit(vtFunction));
  return names;
}

}  // namespace

std::string HeaderLines(TJObject& object) {
  std::string out;
  for (const TJString& name : dataMembers(object)) {
    TJValue value;
    object.GetValue(name, value);
    out += name.Std() + ": " + value.ToString().Std() + "\r\n";
  }
  while (!out.empty() && (out.back() == ' ' || out.back() == '\r' || out.back() == '\n' || out.back() == '\t')) out.pop_back();
  return out;
}

TJRequestObject::TJRequestObject(TJBaseEngine* engine, TJValueList*) : TJObject(engine) { SetClassName("Request"); }

net::THeaderList TJRequestObject::Headers() {
  net::THeaderList headers;
  for (const TJString& name : dataMembers(*this)) {
    TJValue value;
    GetValue(name, value);
    headers.emplace_back(name.Std(), value.ToString().Std());
  }
  return headers;
}

TJResponseObject::TJResponseObject(TJBaseEngine* engine, TJValueList*)
    : TJObject(engine), cookie_(NewObject<TJCookieObject>(engine)) {
  SetClassName("Response");
  cookie_->AddRef();
}

TJResponseObject::~TJResponseObject() { ReleaseHeldValues(); }

// The destructor calls this too, possibly for the second time; the null pointer keeps the cookie
// from being released twice, and Fill tests for it.
void TJResponseObject::ReleaseHeldValues() {
  if (cookie_) cookie_->Release();
  cookie_ = nullptr;
  TJObject::ReleaseHeldValues();
}

const TJPropertyTable* TJResponseObject::Properties() const {
  using T = TJResponseObject;
  static const TJPropertyTable table{
      prop::Integer<T>("code", &T::Code),
      prop::String<T>("text", &T::Text),
      prop::String<T>("version", &T::Version),
      prop::Object<T>("cookie", &T::Cookie),
  };
  return &table;
}

TJObject* TJResponseObject::Cookie() const { return cookie_; }

// The version and the cookie are left as they are; Fill overwrites both afterwards.
void TJResponseObject::Reset() {
  ClearDataMembers();
  code_ = 999;
  text_.clear();
}

void TJResponseObject::Fill(const net::THttpResponseHead& head) {
  Reset();
  version_ = head.version;
  code_ = head.code;
  text_ = head.text;
  // Copied into the existing object, so a script that kept a reference to the cookie sees the new
  // record.
  if (cookie_) cookie_->Record() = head.cookie;
  for (const auto& [name, value] : head.headers) DefineMember(TJString(name), TJValue::String(TJString(value)));
}

TJString TJResponseObject::ToString(const TJValue*) {
  // The trimming below also covers an answer without text or headers: "HTTP/1.1 200 " and its line
  // end come out as "HTTP/1.1 200".
  std::string out = "HTTP/" + version_ + " " + std::to_string(code_) + " " + text_ + "\r\n" + HeaderLines(*this);
  while (!out.empty() && (out.back() == ' ' || out.back() == '\r' || out.back() == '\n')) out.pop_back();
  return TJString(out);
}

}  // namespace scrivel
