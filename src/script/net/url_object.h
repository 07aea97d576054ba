/*
 * Wraps a TUrlInfo held by value, so each script object has its own fields. Reading the url
 * property assembles the text from the current fields, whereas ToString and expand work from the
 * text that was last parsed. A script that changes a field therefore sees the change in url but
 * not in those two.
 */
#pragma once
// URL: a URL's fields for scripts to read and change, the text put back together, and
// relative references resolved against it.

#include "script/core/object.h"
#include "script/net/url_info.h"

namespace scrivel {

class TJURLInfoObject : public TJObject {
 public:
  TJURLInfoObject(TJBaseEngine* engine, TJValueList* args);

  const TJPropertyTable* Properties() const override;
  const TJMethodTable* Methods() const override;
  // The text as last parsed, not the put-together form.
  TJString ToString(const TJValue* arg = nullptr) override { return TJString(url_.text); }

  std::string Url() const { return url_.PutTogether(); }
  // The whole struct is replaced, so no field of the former URL survives, not even a port or
  // password that the new text lacks.
  void SetUrl(const std::string& text) { url_ = net::TUrlInfo::Parse(text); }
  std::string Protocol() const { return url_.protocol; }
  void SetProtocol(const std::string& v) { url_.protocol = v; }
  std::string Username() const { return url_.username; }
  void SetUsername(const std::string& v) { url_.username = v; }
  std::string Password() const { return url_.password; }
  void SetPassword(const std::string& v) { url_.password = v; }
  std::string Host() const { return url_.Host(); }
  void SetHost(const std::string& v);
  std::string Hostname() const { return url_.hostname; }
  void SetHostname(const std::string& v) { url_.hostname = v; }
  std::string Port() const { return url_.port; }
  void SetPort(const std::string& v) { url_.port = v; }
  std::string Path() const { return url_.path; }
  // Writes the field alone; directory, filename and query keep their values, as only
  // TUrlInfo::SetPath derives them.
  void SetPath(const std::string& v) { url_.path = v; }
  std::string Directory() const { return url_.directory; }
  // Url() takes its path from the path field, so this value, like filename and query, does not
  // enter the assembled text.
  void SetDirectory(const std::string& v) { url_.directory = v; }
  std::string Filename() const { return url_.filename; }
  void SetFilename(const std::string& v) { url_.filename = v; }
  std::string Query() const { return url_.query; }
  void SetQuery(const std::string& v) { url_.query = v; }

 private:
  void DoExpand(TJValueList* args, TJValue& result);

  net::TUrlInfo url_;
};

}  // namespace scrivel
