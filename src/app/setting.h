#pragma once
// The settings store: a flat string-to-string map kept in an XML file laid out as
// configuration / appSettings / <add key="..." value="..."/>. Loaded once at creation,
// changed in memory, written only by Save.

#include <string>
#include <string_view>

#include "app/xml_document.h"

namespace tavolin {

// A stored value that cannot be used (a colour that is none), with the store's file and
// the line of its entry.
class StoreValueError : public FileLineError {
 public:
  using FileLineError::FileLineError;
};

class TSetting {
 public:
  // The largest value a script may store, and the largest store file read or written:
  // whatever the store writes, it reads back.
  static constexpr std::size_t kMaxValueBytes = 10'000'000;
  static constexpr std::size_t kMaxFileBytes = kMaxXmlFileBytes;

  // Parses `fileName` (a file system path) when it exists, otherwise starts an empty
  // store; writes nothing. Throws XmlParseError for a file that is not well-formed, after
  // keeping a copy of it aside as `<fileName>.broken-<date>` (named in the error), and
  // std::runtime_error for one that is not a regular file or is larger than kMaxFileBytes.
  explicit TSetting(std::string fileName);
  TSetting(const TSetting&) = delete;
  TSetting& operator=(const TSetting&) = delete;

  // Keys and values are code-page strings; keys compare byte for byte.
  int IndexOfKey(std::string_view key) const;
  std::string ReadValue(std::string_view key) const;
  // The line of the entry ReadValue reads, or 0.
  int LineOfValue(std::string_view key) const;
  bool WriteValue(std::string_view key, std::string_view value);
  bool DeleteValue(std::string_view key);
  // Replaces the file atomically; the old file survives a failed save, and one that would
  // be larger than kMaxFileBytes is not written (std::length_error).
  void Save() const;

  const std::string& FileName() const { return fileName_; }
  // The bytes Save writes.
  std::string WrittenForm() const;

 private:
  // appSettings when the document has the required structure, otherwise null (inert).
  xmlNode* Entries() const;
  xmlNode* EntryAt(int index) const;
  // The entry ReadValue reads: an `add` with the key and a value.
  const xmlNode* ValueEntry(std::string_view key) const;

  std::string fileName_;
  std::string declaration_;
  XmlDocPtr doc_;
};

}  // namespace tavolin
