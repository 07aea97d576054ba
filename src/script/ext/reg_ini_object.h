#pragma once
// RegIni: the methods of Ini on a key of the current user's registry (the file store of
// registry_store.h): a section is a subkey, a key a string value in it. Every write goes
// to the store at once.

#include "script/ext/ini_store_object.h"
#include "script/ext/registry_store.h"

namespace scrivel {

class TJRegIniObject : public TJIniStoreObject {
 public:
  // Opens or creates the key; a key path that could leave the store is "ini create error".
  TJRegIniObject(TJBaseEngine* engine, TJValueList* args);

  const TJPropertyTable* Properties() const override;
  std::string RootKey() const { return "HKEY_CURRENT_USER"; }
  std::string Key() const { return key_; }

 protected:
  std::string StoreName() const override { return key_; }
  std::optional<std::string> ReadValue(const std::string& section, const std::string& key) override;
  void WriteValue(const std::string& section, const std::string& key, const std::string& value) override;
  void DeleteValue(const std::string& section, const std::string& key) override;
  void EraseSection(const std::string& section) override;
  std::vector<std::string> KeyNames(const std::string& section) override;
  std::vector<std::string> SectionNames() override;
  bool HasSection(const std::string& section) override;

 private:
  std::string SectionPath(const std::string& section) const;

  std::string key_;
  TRegistryStore store_;
};

}  // namespace scrivel
