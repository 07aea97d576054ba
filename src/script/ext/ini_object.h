#pragma once
// Ini: an INI file read into memory at construction; changes stay in memory until
// `update` writes the whole document back (atomically: a failed write keeps the old file).

#include "script/ext/ini_document.h"
#include "script/ext/ini_store_object.h"

namespace scrivel {

class TJIniObject : public TJIniStoreObject {
 public:
  TJIniObject(TJBaseEngine* engine, TJValueList* args);

  const TJPropertyTable* Properties() const override;
  const TJMethodTable* Methods() const override;
  std::string FileName() const { return fileName_; }

 protected:
  std::string StoreName() const override { return fileName_; }
  std::optional<std::string> ReadValue(const std::string& section, const std::string& key) override;
  void WriteValue(const std::string& section, const std::string& key, const std::string& value) override;
  void DeleteValue(const std::string& section, const std::string& key) override;
  void EraseSection(const std::string& section) override;
  std::vector<std::string> KeyNames(const std::string& section) override;
  std::vector<std::string> SectionNames() override;
  bool HasSection(const std::string& section) override;

 private:
  void DoUpdate(TJValueList* args, TJValue& result);

  std::string fileName_;
  TIniDocument document_;
};

}  // namespace scrivel
