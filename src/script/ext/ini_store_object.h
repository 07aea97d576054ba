#pragma once
// What Ini and RegIni share: the same methods over sections and keys, so that a script
// switches between an INI file and the registry by changing one constructor. Each derived
// class supplies its store; a store failure reaches the script as "<method> error: name".
// Neither has a global instance: a script creates them with `new` and a name.

#include <optional>
#include <string>
#include <vector>

#include "script/core/object.h"

namespace scrivel {

class TJIniStoreObject : public TJObject {
 public:
  static constexpr bool kHasGlobalInstance = false;

  explicit TJIniStoreObject(TJBaseEngine* engine) : TJObject(engine) {}
  const TJMethodTable* Methods() const override;

 protected:
  [[noreturn]] static void CreateFailed();
  // What error messages name: the file name or the key path.
  virtual std::string StoreName() const = 0;
  virtual std::optional<std::string> ReadValue(const std::string& section, const std::string& key) = 0;
  virtual void WriteValue(const std::string& section, const std::string& key, const std::string& value) = 0;
  virtual void DeleteValue(const std::string& section, const std::string& key) = 0;
  virtual void EraseSection(const std::string& section) = 0;
  virtual std::vector<std::string> KeyNames(const std::string& section) = 0;
  virtual std::vector<std::string> SectionNames() = 0;
  virtual bool HasSection(const std::string& section) = 0;

 private:
  void DoRead(TJValueList* args, TJValue& result);
  void DoWrite(TJValueList* args, TJValue& result);
  void DoDeleteKey(TJValueList* args, TJValue& result);
  void DoEraseSection(TJValueList* args, TJValue& result);
  void DoReadSection(TJValueList* args, TJValue& result);
  void DoReadSections(TJValueList* args, TJValue& result);
  void DoSectionExists(TJValueList* args, TJValue& result);

  // Runs `f` when at least `needed` arguments are there; raises "<method> error: name"
  // otherwise or when the store fails.
  template <class F>
  void Guarded(const char* method, TJValueList* args, std::size_t needed, F&& f);
};

}  // namespace scrivel
