#pragma once
// The settings store: a flat string-to-string map kept in an XML file laid out as
// configuration / appSettings / <add key="..." value="..."/>. Loaded once at creation,
// changed in memory, written only by Save.

#include <string>
#include <string_view>

#include "app/xml_document.h"

namespace tavolin {

class TSetting {
 public:
  // Parses `fileName` (a file system path) when it exists, otherwise starts an empty
  // store; writes nothing. Throws XmlParseError for a file that is not well-formed.
  explicit TSetting(std::string fileName);
  TSetting(const TSetting&) = delete;
  TSetting& operator=(const TSetting&) = delete;

  // Keys and values are code-page strings; keys compare byte for byte.
  int IndexOfKey(std::string_view key) const;
  std::string ReadValue(std::string_view key) const;
  bool WriteValue(std::string_view key, std::string_view value);
  bool DeleteValue(std::string_view key);
  // Replaces the file atomically; the old file survives a failed save.
  void Save() const;

  const std::string& FileName() const { return fileName_; }
  // The bytes Save writes.
  std::string WrittenForm() const;

 private:
  // appSettings when the document has the required structure, otherwise null (inert).
  xmlNode* Entries() const;
  xmlNode* EntryAt(int index) const;

  std::string fileName_;
  std::string declaration_;
  XmlDocPtr doc_;
};

}  // namespace tavolin
