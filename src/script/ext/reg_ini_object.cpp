/*
 * Maps the section and key calls of the Ini base class onto a registry store. SectionPath turns
 * each section into a full key path below HKEY_CURRENT_USER, and the overrides pass that path to
 * store_. The object caches no values, so a read sees what other processes have written.
 */
#include "script/ext/reg_ini_object.h"

namespace scrivel {

TJRegIniObject::TJRegIniObject(TJBaseEngine* engine, TJValueList* args) : TJIniStoreObject(engine) {
  SetClassName("RegIni");
  if (ArgCount(args) == 0) CreateFailed();
  key_ = args->Get(0).ToString().Std();
  try {
    // The empty section stands for the key itself: the trailing separator adds no component.
    store_.CreateKey(SectionPath(""));
  } catch (const TRegistryError&) {
    CreateFailed();
  }
}

const TJPropertyTable* TJRegIniObject::Properties() const {
  using T = TJRegIniObject;
  static const TJPropertyTable table{
      prop::String<T>("rootKey", &T::RootKey),
      prop::String<T>("key", &T::Key),
  };
  return &table;
}

std::string TJRegIniObject::SectionPath(const std::string& section) const {
  // Each part on its own: neither may escape the store, nor pass for an absolute path.
  TRegistryStore::ParseKeyPath(key_);
  // Parsed for its exceptions alone. Once joined, the leading slash of "/x" would sit mid-path and
  // be skipped as an empty component.
  TRegistryStore::ParseKeyPath(section);
  return RootKey() + "\\" + key_ + "\\" + section;
}

std::optional<std::string> TJRegIniObject::ReadValue(const std::string& section, const std::string& key) {
  const auto value = store_.ReadValue(SectionPath(section), key);
  if (!value) return std::nullopt;
  // Numbers become decimal text; the other types, Binary included, give their stored bytes
  // unchanged.
  switch (value->type) {
    case TRegistryValue::Type::DWord:
    case TRegistryValue::Type::QWord: return std::to_string(value->number);
    default: return value->data;
  }
}

void TJRegIniObject::WriteValue(const std::string& section, const std::string& key, const std::string& value) {
  // The value is stored as a String, so writing over a DWord also changes its type.
  store_.WriteValue(SectionPath(section), key, TRegistryValue::Text(value));
}

void TJRegIniObject::DeleteValue(const std::string& section, const std::string& key) {
  store_.DeleteValue(SectionPath(section), key);
}

void TJRegIniObject::EraseSection(const std::string& section) {
  // The section must name a subkey: an empty name would erase the key itself.
  if (TRegistryStore::ParseKeyPath(section).empty()) throw TRegistryError("no section");
  store_.DeleteKey(SectionPath(section), TKeyDeletion::WithSubkeys);
}

std::vector<std::string> TJRegIniObject::KeyNames(const std::string& section) { return store_.ValueNames(SectionPath(section)); }

std::vector<std::string> TJRegIniObject::SectionNames() { return store_.SubKeys(SectionPath("")); }

bool TJRegIniObject::HasSection(const std::string& section) {
  // Names such as "" or "\" parse to no component and would otherwise report the key itself as a
  // section.
  return !TRegistryStore::ParseKeyPath(section).empty() && store_.KeyExists(SectionPath(section));
}

}  // namespace scrivel
