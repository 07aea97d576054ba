#pragma once
// Cookie: one cookie line's attributes and pairs. Bracket access reads and writes pairs
// (a missing pair reads as an empty string), `in` and getProperties see the pair names,
// dot access reaches the object's own members as for any object.

#include "script/core/object.h"
#include "script/net/cookie_record.h"

namespace scrivel {

class TJDateObject;

class TJCookieObject : public TJObject {
 public:
  TJCookieObject(TJBaseEngine* engine, TJValueList* args);
  ~TJCookieObject() override;

  const TJPropertyTable* Properties() const override;
  const TJMethodTable* Methods() const override;
  bool GetIndexedValue(const TJValue& key, TJValue& out, TJValueList* indexArgs) override;
  void PutIndexedValue(const TJValue& key, const TJValue& value, TJValueList* indexArgs) override;
  bool HasKey(const TJString& name) override;
  bool KeysFollowMembers() const override { return false; }
  void GetPropertyList(std::vector<TJString>& out) override;
  TJString ToString(const TJValue* arg = nullptr) override { return record_.ToString(); }
  void ReleaseHeldValues() override;

  net::TCookieRecord& Record() noexcept { return record_; }
  std::string Domain() const { return record_.domain; }
  void SetDomain(const std::string& domain) { record_.domain = domain; }
  std::string Path() const { return record_.path; }
  void SetPath(const std::string& path) { record_.path = path; }
  TJObject* Expires() const;
  std::int32_t Length() const { return static_cast<std::int32_t>(record_.Pairs().size()); }
  std::string Data() const { return record_.Data(); }

 private:
  void DoParse(TJValueList* args, TJValue& result);

  net::TCookieRecord record_;
  mutable TJDateObject* expires_ = nullptr;
};

}  // namespace scrivel
