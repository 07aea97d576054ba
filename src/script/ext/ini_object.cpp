/*
 * Backs the shared section and key methods with a TIniDocument filled from a file. The constructor
 * reads and parses the file, the overrides hand their arguments to the document, and DoUpdate
 * writes its text back. The file name is kept as the script gave it and converted to UTF-8 for
 * each file access.
 */
#include "script/ext/ini_object.h"

#include "script/core/atomic_file.h"
#include "script/core/code_page.h"
#include "script/core/error_names.h"
#include "script/ext/file_io.h"

#include <cerrno>
#include <system_error>

namespace scrivel {

TJIniObject::TJIniObject(TJBaseEngine* engine, TJValueList* args) : TJIniStoreObject(engine) {
  SetClassName("Ini");
  if (ArgCount(args) == 0) CreateFailed();
  fileName_ = args->Get(0).ToString().Std();
  const auto text = readWholeFile(codepage::toUtf8(fileName_));
  // A missing file is an empty document; one that is there but unreadable is an error.
  if (!text) {
    // errno has to be tested before any other call can change it.
    if (errno != ENOENT) CreateFailed();
    return;
  }
  document_.Parse(*text);
}

const TJPropertyTable* TJIniObject::Properties() const {
  static const TJPropertyTable table{prop::String<TJIniObject>("filename", &TJIniObject::FileName)};
  return &table;
}

const TJMethodTable* TJIniObject::Methods() const {
  // The table is built once for all instances and takes in the shared methods through the base
  // table.
  static const TJMethodTable table{{{"update", &TJIniObject::DoUpdate}}, TJIniStoreObject::Methods()};
  return &table;
}

std::optional<std::string> TJIniObject::ReadValue(const std::string& section, const std::string& key) {
  return document_.Read(section, key);
}

void TJIniObject::WriteValue(const std::string& section, const std::string& key, const std::string& value) {
  document_.Write(section, key, value);
}

void TJIniObject::DeleteValue(const std::string& section, const std::string& key) { document_.DeleteKey(section, key); }

void TJIniObject::EraseSection(const std::string& section) { document_.EraseSection(section); }

std::vector<std::string> TJIniObject::KeyNames(const std::string& section) { return document_.KeyNames(section); }

std::vector<std::string> TJIniObject::SectionNames() { return document_.SectionNames(); }

bool TJIniObject::HasSection(const std::string& section) { return document_.HasSection(section); }

void TJIniObject::DoUpdate(TJValueList* args, TJValue& result) {
  try {
    // The document is not changed by writing, so after a failure the script still has its edits
    // and can call update again.
    writeFileAtomically(codepage::toUtf8(fileName_), document_.Text());
  } catch (const std::system_error& e) {
    throw EJThrow(errors::kFileCreateError, "Cannot create file " + fileName_ + ". " + e.code().message());
  }
  result.SetObject(this);
}

}  // namespace scrivel
