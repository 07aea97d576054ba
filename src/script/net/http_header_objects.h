#pragma once
// The header objects of HTTP: Request, a plain object whose members are extra request
// headers, and Response, refilled from each response read (status, cookie, and the
// headers as members by their lower-case names).

#include "script/core/object.h"
#include "script/net/http_client.h"

namespace scrivel {

class TJCookieObject;

// "name: value" lines of the given members, joined by CR LF, trailing blanks removed.
std::string HeaderLines(TJObject& object);

class TJRequestObject : public TJObject {
 public:
  static constexpr bool kHasGlobalInstance = false;
  TJRequestObject(TJBaseEngine* engine, TJValueList* args);
  TJString ToString(const TJValue* arg = nullptr) override { return TJString(HeaderLines(*this)); }
  // Every member that is not a function, with its value as a string.
  net::THeaderList Headers();
};

class TJResponseObject : public TJObject {
 public:
  static constexpr bool kHasGlobalInstance = false;
  TJResponseObject(TJBaseEngine* engine, TJValueList* args);
  ~TJResponseObject() override;

  const TJPropertyTable* Properties() const override;
  TJString ToString(const TJValue* arg = nullptr) override;
  void ReleaseHeldValues() override;

  // No members, code 999, empty text.
  void Reset();
  void Fill(const net::THttpResponseHead& head);

  std::int32_t Code() const { return code_; }
  std::string Text() const { return text_; }
  std::string Version() const { return version_; }
  TJObject* Cookie() const;

 private:
  std::int32_t code_ = 999;
  std::string text_;
  std::string version_;
  TJCookieObject* cookie_;
};

}  // namespace scrivel
