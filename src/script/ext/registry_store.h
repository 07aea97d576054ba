#pragma once
// The per-user registry on Linux: a tree of keys kept in a folder (by default
// $XDG_CONFIG_HOME/tavolin/registry). A key path such as
// "HKEY_CURRENT_USER\Software\Vendor" names one folder below it, component by component;
// each key's values live in one file inside its folder. Key and value names match
// without regard to ASCII letter case, as the registry's do, and keep the case they were
// created with.
//
// Key paths separate components with "\" (or "/"); empty components are skipped. A path
// that could leave the folder (a "." or ".." component, a leading "/", a NUL byte) is
// refused with TRegistryError before anything is touched. Names are code-page bytes;
// they are stored as UTF-8 file names.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace scrivel {

class TRegistryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TRegistryValue {
  enum class Type : std::uint8_t { String, ExpandString, MultiString, DWord, QWord, Binary };
  Type type = Type::String;
  // String kinds: the text (MultiString: the items, each followed by a NUL byte);
  // Binary: the bytes. Unused for the number kinds.
  std::string data;
  std::uint64_t number = 0;

  static TRegistryValue Text(std::string text) { return {Type::String, std::move(text), 0}; }
};

enum class TKeyDeletion : std::uint8_t { EmptyOnly, WithSubkeys };

class TRegistryStore {
 public:
  // $XDG_CONFIG_HOME/tavolin/registry, or ~/.config/tavolin/registry.
  static std::string UserFolder();

  explicit TRegistryStore(std::string folder = UserFolder());

  // The components of a key path; TRegistryError when it could leave the folder.
  static std::vector<std::string> ParseKeyPath(std::string_view keyPath);

  bool KeyExists(std::string_view keyPath) const;
  // Creates the key and every missing key above it.
  void CreateKey(std::string_view keyPath);
  // Subkey names, sorted without regard to case as the registry lists them.
  std::vector<std::string> SubKeys(std::string_view keyPath) const;
  // Value names in stored order (the order they were first written).
  std::vector<std::string> ValueNames(std::string_view keyPath) const;
  std::optional<TRegistryValue> ReadValue(std::string_view keyPath, std::string_view name) const;
  // Creates the key as needed; replaces a value of the same name in its place.
  void WriteValue(std::string_view keyPath, std::string_view name, const TRegistryValue& value);
  // False when there was no such value.
  bool DeleteValue(std::string_view keyPath, std::string_view name);
  // False when there was no such key, or (EmptyOnly) it has subkeys.
  bool DeleteKey(std::string_view keyPath, TKeyDeletion deletion);

  const std::string& Folder() const noexcept { return folder_; }

 private:
  struct Entry {
    std::string name;
    TRegistryValue value;
  };
  // The folder of an existing key, or nothing.
  std::optional<std::string> FindKeyFolder(const std::vector<std::string>& components) const;
  std::string MakeKeyFolder(const std::vector<std::string>& components);
  static std::vector<Entry> ReadEntries(const std::string& keyFolder);
  static void WriteEntries(const std::string& keyFolder, const std::vector<Entry>& entries);

  std::string folder_;
};

}  // namespace scrivel
