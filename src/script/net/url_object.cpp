/*
 * Connects the script's URL object to a TUrlInfo. Property reads and writes go straight to the
 * accessors, most of which touch a single field, while assigning the url property parses
 * everything anew. The expand method leaves the object unchanged and returns a string.
 */
#include "script/net/url_object.h"

namespace scrivel {

TJURLInfoObject::TJURLInfoObject(TJBaseEngine* engine, TJValueList* args) : TJObject(engine) {
  SetClassName("URL");
  // Without an argument the fields keep their defaults: an empty text and "/" as path and
  // directory.
  if (ArgCount(args) > 0) SetUrl(args->Get(0).ToString().Std());
}

const TJPropertyTable* TJURLInfoObject::Properties() const {
  using T = TJURLInfoObject;
  // Several names share one accessor pair, so a value written as "user" is read back through
  // "username" and "userid" as well.
  static const TJPropertyTable table{
      prop::String<T>("url", &T::Url, &T::SetUrl),
      prop::String<T>("uri", &T::Url, &T::SetUrl),
      prop::String<T>("href", &T::Url, &T::SetUrl),
      prop::String<T>("protocol", &T::Protocol, &T::SetProtocol),
      prop::String<T>("scheme", &T::Protocol, &T::SetProtocol),
      prop::String<T>("username", &T::Username, &T::SetUsername),
      prop::String<T>("user", &T::Username, &T::SetUsername),
      prop::String<T>("userid", &T::Username, &T::SetUsername),
      prop::String<T>("password", &T::Password, &T::SetPassword),
      prop::String<T>("pass", &T::Password, &T::SetPassword),
      prop::String<T>("host", &T::Host, &T::SetHost),
      prop::String<T>("hostname", &T::Hostname, &T::SetHostname),
      prop::String<T>("port", &T::Port, &T::SetPort),
      prop::String<T>("path", &T::Path, &T::SetPath),
      prop::String<T>("directory", &T::Directory, &T::SetDirectory),
      prop::String<T>("dir", &T::Directory, &T::SetDirectory),
      prop::String<T>("filename", &T::Filename, &T::SetFilename),
      prop::String<T>("query", &T::Query, &T::SetQuery),
      prop::String<T>("search", &T::Query, &T::SetQuery),
  };
  return &table;
}

const TJMethodTable* TJURLInfoObject::Methods() const {
  static const TJMethodTable table{{{"expand", &TJURLInfoObject::DoExpand}}, TJObject::Methods()};
  return &table;
}

// "Example.com:8080" sets both fields, and a host without a colon keeps the present port. Unlike
// the parser's SetHost, this one stores both parts as given, with no lower-casing and no integer
// check.
void TJURLInfoObject::SetHost(const std::string& v) {
  const std::size_t colon = v.find(':');
  url_.hostname = v.substr(0, colon);
  if (colon != std::string::npos) url_.port = v.substr(colon + 1);
}

void TJURLInfoObject::DoExpand(TJValueList* args, TJValue& result) {
  // Called without an argument, expand gives back the text as last parsed.
  result.SetString(TJString(ArgCount(args) > 0 ? url_.Expand(args->Get(0).ToString().View()) : url_.text));
}

}  // namespace scrivel
