/*
 * Keeps a registry tree on disk, with a folder per key and a text file of values inside it. Public
 * calls first run the path through ParseKeyPath, then walk the components with FindKeyFolder, or
 * with MakeKeyFolder when missing keys are to be created. Values pass through ReadEntries and
 * WriteEntries, which handle the whole file at a time. A change to a value is therefore a read, an
 * edit in memory and a full rewrite, made under TFolderLock. Reads take no lock.
 */
#include "script/ext/registry_store.h"

#include "script/core/atomic_file.h"
#include "script/core/hash_table.h"
#include "script/ext/file_name_codec.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace scrivel {
namespace fs = std::filesystem;
namespace {

// Never a key folder's name: an encoded name has two hex digits after every "%".
constexpr const char* kValuesFile = "%values";

// Decides whether two key or value names are the same; lookups here go through it once an exact
// folder match has failed.
bool sameName(std::string_view a, std::string_view b) { return CompareKeys(a, b, TJKeyCase::Insensitive) == 0; }

bool lessName(const std::string& a, const std::string& b) { return CompareKeys(a, b, TJKeyCase::Sensitive) < 0; }

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  // Lower case is enough, as valueField writes no upper-case digits.
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Value lines hold tab-separated fields; these escapes keep every byte on its line.
std::string escapeField(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\0': out += "\\0"; break;
      default: out += c;
    }
  }
  return out;
}

std::string unescapeField(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A lone backslash at the end has nothing to escape and is kept as it is.
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    switch (text[++i]) {
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case '0': out += '\0'; break;
      // Covers the escaped backslash, and drops the backslash before any letter not listed above.
      default: out += text[i];
    }
  }
  return out;
}

// Used in both directions, so a name changed here makes values already on disk unreadable under
// the old name.
const struct {
  TRegistryValue::Type type;
  const char* name;
} kTypeNames[] = {
    {TRegistryValue::Type::String, "sz"},     {TRegistryValue::Type::ExpandString, "expand_sz"},
    {TRegistryValue::Type::MultiString, "multi_sz"}, {TRegistryValue::Type::DWord, "dword"},
    {TRegistryValue::Type::QWord, "qword"},   {TRegistryValue::Type::Binary, "binary"},
};

std::string typeName(TRegistryValue::Type type) {
  for (const auto& t : kTypeNames) {
    if (t.type == type) return t.name;
  }
  return "sz";
}

std::optional<TRegistryValue::Type> typeFromName(std::string_view name) {
  for (const auto& t : kTypeNames) {
    if (name == t.name) return t.type;
  }
  return std::nullopt;
}

bool isNumber(TRegistryValue::Type type) {
  return type == TRegistryValue::Type::DWord || type == TRegistryValue::Type::QWord;
}

// Must stay the inverse of valueFromField. Numbers are written in decimal and Binary as two hex
// digits per byte, so neither can contain a tab or line break; text needs escaping for that.
std::string valueField(const TRegistryValue& value) {
  if (isNumber(value.type)) return std::to_string(value.number);
  if (value.type != TRegistryValue::Type::Binary) return escapeField(value.data);
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned char c : value.data) {
    out += hex[c >> 4];
    out += hex[c & 15];
  }
  return out;
}

TRegistryValue valueFromField(TRegistryValue::Type type, std::string_view field) {
  TRegistryValue value{type, {}, 0};
  if (isNumber(type)) {
    // Parsing stops at the first character that is not a digit, and a field without digits gives
    // 0.
    value.number = std::strtoull(std::string(field).c_str(), nullptr, 10);
  } else if (type == TRegistryValue::Type::Binary) {
    // Takes digits in pairs: "4f0a" gives the bytes 0x4f and 0x0a. An odd last digit is ignored,
    // and a bad pair ends the value with the bytes read so far.
    for (std::size_t i = 0; i + 1 < field.size(); i += 2) {
      const int high = hexDigit(field[i]);
      const int low = hexDigit(field[i + 1]);
      if (high < 0 || low < 0) break;
      value.data += static_cast<char>(high * 16 + low);
    }
  } else {
    value.data = unescapeField(field);
  }
  return value;
}

// The entry of a folder whose name matches without case, if any.
std::optional<std::string> matchingFolder(const std::string& parent, const std::string& name) {
  // Tries the name as spelled first, which saves scanning the folder in the common case.
  const std::string exact = parent + "/" + filename::encode(name);
  std::error_code ec;
  if (fs::is_directory(exact, ec)) return exact;
  for (fs::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
    // Folder names are encoded, so they are decoded before the comparison. The path returned keeps
    // the spelling on disk.
    if (it->is_directory(ec) && sameName(filename::decode(it->path().filename().string()), name)) return it->path().string();
  }
  return std::nullopt;
}

// Holds an exclusive lock on a key folder while its values file is rewritten, so that two
// processes writing one key never lose each other's values.
class TFolderLock {
 public:
  explicit TFolderLock(const std::string& folder) : fd_(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    // Waits until other holders are done. Locking the folder rather than the values file also
    // works before the first value has been written.
    if (fd_ >= 0) flock(fd_, LOCK_EX);
  }
  ~TFolderLock() {
    // Closing the descriptor releases the lock, so it lasts for the scope of the object.
    if (fd_ >= 0) close(fd_);
  }
  TFolderLock(const TFolderLock&) = delete;
  TFolderLock& operator=(const TFolderLock&) = delete;

 private:
  int fd_;
};

}  // namespace

std::string TRegistryStore::UserFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  // A relative XDG_CONFIG_HOME is ignored, since the store would otherwise move with the working
  // directory.
  if (config && *config == '/') {
    base = config;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home ? home : "") + "/.config";
  }
  return base + "/tavolin/registry";
}

TRegistryStore::TRegistryStore(std::string folder) : folder_(std::move(folder)) {}

// Splits at either separator: "A\\B/C" with a doubled backslash gives A, B, C. An empty result
// means the store's own folder, which callers must handle where that matters, as DeleteKey does.
std::vector<std::string> TRegistryStore::ParseKeyPath(std::string_view keyPath) {
  if (keyPath.find('\0') != std::string_view::npos) throw TRegistryError("key path holds a NUL byte");
  if (!keyPath.empty() && keyPath.front() == '/') throw TRegistryError("key path is absolute");
  std::vector<std::string> components;
  std::string current;
  // Ends one component. The check sees whole components, so ".." is refused while "a..b" is an
  // ordinary name.
  auto finish = [&] {
    if (current == "." || current == "..") throw TRegistryError("key path leaves the registry: " + std::string(keyPath));
    if (!current.empty()) components.push_back(std::move(current));
    current.clear();
  };
  for (char c : keyPath) {
    if (c == '\\' || c == '/') finish();
    else current += c;
  }
  // The last component has no separator after it.
  finish();
  return components;
}

// Each step searches inside the folder found by the step before, so one missing component ends the
// walk. An empty list returns the store's folder without checking that it exists.
std::optional<std::string> TRegistryStore::FindKeyFolder(const std::vector<std::string>& components) const {
  std::string folder = folder_;
  for (const auto& name : components) {
    auto next = matchingFolder(folder, name);
    if (!next) return std::nullopt;
    folder = std::move(*next);
  }
  return folder;
}

std::string TRegistryStore::MakeKeyFolder(const std::vector<std::string>& components) {
  std::error_code ec;
  // The error is not examined here; if the folder is missing, creating the first component below
  // it fails and throws.
  fs::create_directories(folder_, ec);
  std::string folder = folder_;
  for (const auto& name : components) {
    // An existing key is reused whatever its letter case, so "software" does not create a second
    // folder beside "Software".
    if (auto next = matchingFolder(folder, name)) {
      folder = std::move(*next);
      continue;
    }
    folder += "/" + filename::encode(name);
    // create_directory also returns false when another process has just made the folder, hence the
    // second test before giving up.
    if (!fs::create_directory(folder, ec) && !fs::is_directory(folder)) {
      throw TRegistryError("cannot create registry key: " + folder);
    }
  }
  return folder;
}

std::vector<TRegistryStore::Entry> TRegistryStore::ReadEntries(const std::string& keyFolder) {
  std::vector<Entry> entries;
  // A key without values may have no such file; the stream then fails to open and the list stays
  // empty.
  std::ifstream in(keyFolder + "/" + kValuesFile, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t first = line.find('\t');
    // For "Port", "dword" and "80" joined by tabs, first is 4 and second is 10, so the type is the
    // 5 characters from 5 and the value starts at 11. Tabs inside a name or text are escaped, so
    // the first two are real separators.
    const std::size_t second = first == std::string::npos ? first : line.find('\t', first + 1);
    // Lines with too few fields, or below with an unknown type, are skipped rather than failing
    // the whole key.
    if (second == std::string::npos) continue;
    const auto type = typeFromName(std::string_view(line).substr(first + 1, second - first - 1));
    if (!type) continue;
    entries.push_back({unescapeField(std::string_view(line).substr(0, first)),
                       valueFromField(*type, std::string_view(line).substr(second + 1))});
  }
  return entries;
}

void TRegistryStore::WriteEntries(const std::string& keyFolder, const std::vector<Entry>& entries) {
  std::string text;
  for (const auto& e : entries) {
    // The field order and the escaping must match what ReadEntries expects.
    text += escapeField(e.name) + "\t" + typeName(e.value.type) + "\t" + valueField(e.value) + "\n";
  }
  try {
    writeFileAtomically(keyFolder + "/" + kValuesFile, text);
  } catch (const std::system_error& e) {
    // Callers such as RegIni catch TRegistryError, so file errors are turned into that type.
    throw TRegistryError(e.what());
  }
}

bool TRegistryStore::KeyExists(std::string_view keyPath) const { return FindKeyFolder(ParseKeyPath(keyPath)).has_value(); }

void TRegistryStore::CreateKey(std::string_view keyPath) { MakeKeyFolder(ParseKeyPath(keyPath)); }

std::vector<std::string> TRegistryStore::SubKeys(std::string_view keyPath) const {
  std::vector<std::string> names;
  const auto folder = FindKeyFolder(ParseKeyPath(keyPath));
  if (!folder) return names;
  std::error_code ec;
  for (fs::directory_iterator it(*folder, ec), end; !ec && it != end; it.increment(ec)) {
    // The directory test leaves out the values file, which lies beside the subkeys.
    if (it->is_directory(ec)) names.push_back(filename::decode(it->path().filename().string()));
  }
  std::sort(names.begin(), names.end(), lessName);
  return names;
}

std::vector<std::string> TRegistryStore::ValueNames(std::string_view keyPath) const {
  std::vector<std::string> names;
  if (const auto folder = FindKeyFolder(ParseKeyPath(keyPath))) {
    for (auto& e : ReadEntries(*folder)) names.push_back(std::move(e.name));
  }
  return names;
}

std::optional<TRegistryValue> TRegistryStore::ReadValue(std::string_view keyPath, std::string_view name) const {
  const auto folder = FindKeyFolder(ParseKeyPath(keyPath));
  if (!folder) return std::nullopt;
  for (auto& e : ReadEntries(*folder)) {
    if (sameName(e.name, name)) return std::move(e.value);
  }
  return std::nullopt;
}

void TRegistryStore::WriteValue(std::string_view keyPath, std::string_view name, const TRegistryValue& value) {
  const std::string folder = MakeKeyFolder(ParseKeyPath(keyPath));
  // Must be taken before the entries are read: otherwise two writers could start from the same
  // list and the later rewrite would drop the other's value.
  TFolderLock lock(folder);
  std::vector<Entry> entries = ReadEntries(folder);
  auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return sameName(e.name, name); });
  // Only the value changes. Writing "path" over "Path" keeps the old spelling and its place in the
  // order.
  if (it != entries.end()) it->value = value;
  else entries.push_back({std::string(name), value});
  WriteEntries(folder, entries);
}

bool TRegistryStore::DeleteValue(std::string_view keyPath, std::string_view name) {
  const auto folder = FindKeyFolder(ParseKeyPath(keyPath));
  if (!folder) return false;
  // Covers the read as well as the rewrite, for the same reason as in WriteValue.
  TFolderLock lock(*folder);
  std::vector<Entry> entries = ReadEntries(*folder);
  auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return sameName(e.name, name); });
  // Nothing matched, so the file is left unwritten.
  if (it == entries.end()) return false;
  entries.erase(it);
  WriteEntries(*folder, entries);
  return true;
}

bool TRegistryStore::DeleteKey(std::string_view keyPath, TKeyDeletion deletion) {
  const auto components = ParseKeyPath(keyPath);
  // The store's own folder is no key that can go.
  if (components.empty()) return false;
  const auto folder = FindKeyFolder(components);
  if (!folder) return false;
  // EmptyOnly looks at subkeys alone: a key that still has values is deleted together with them.
  if (deletion == TKeyDeletion::EmptyOnly && !SubKeys(keyPath).empty()) return false;
  std::error_code ec;
  fs::remove_all(*folder, ec);
  // On an error the result is false, though part of the tree may already be gone.
  return !ec;
}

}  // namespace scrivel
