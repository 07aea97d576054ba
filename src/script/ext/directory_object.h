#pragma once
// Directory: one folder, held as its full path with a trailing "/", listed through masks
// (see file_mask.h) in name order without regard to case, created, removed and emptied
// (into the trash, or for good).

#include <optional>
#include <vector>

#include "script/core/object.h"

namespace scrivel {

class TJDirectoryObject : public TJObject {
 public:
  TJDirectoryObject(TJBaseEngine* engine, TJValueList* args);

  const TJPropertyTable* Properties() const override;
  const TJMethodTable* Methods() const override;
  TJString ToString(const TJValue* arg = nullptr) override { return dirName_; }

  std::string DirName() const { return dirName_; }
  // Expands to the full path and adds the trailing separator.
  void SetDirName(const std::string& path);
  TJObject* Files() const;
  TJObject* Directories() const;

  struct Entry {
    std::string name;
    bool folder = false;
    bool hidden = false;
  };
  // Which entries a search visits.
  enum class Selection : std::uint8_t { Everything, FilesOnly, FoldersAndPlainFiles };

 private:
  void DoMake(TJValueList* args, TJValue& result);
  void DoRemove(TJValueList* args, TJValue& result);
  void DoClear(TJValueList* args, TJValue& result);
  void DoRenameTo(TJValueList* args, TJValue& result);
  void DoFindFirst(TJValueList* args, TJValue& result);
  void DoFindFirstFile(TJValueList* args, TJValue& result);
  void DoFindFirstDir(TJValueList* args, TJValue& result);
  void DoFindNext(TJValueList* args, TJValue& result);
  void DoFindNextFile(TJValueList* args, TJValue& result);
  void DoFindNextDir(TJValueList* args, TJValue& result);
  void DoFindClose(TJValueList* args, TJValue& result);
  void DoFindFiles(TJValueList* args, TJValue& result);
  void DoExists(TJValueList* args, TJValue& result);
  void DoChangeTo(TJValueList* args, TJValue& result);
  void DoIncludePathDelimiter(TJValueList* args, TJValue& result);
  void DoExcludePathDelimiter(TJValueList* args, TJValue& result);
  void DoExpandUNCFilename(TJValueList* args, TJValue& result);

  [[noreturn]] void Fail(const char* what) const;
  std::string PathArg(TJValueList* args) const;
  void StartSearch(TJValueList* args, Selection selection, TJValue& result);
  // The next entry of the running search that `wanted` accepts, or null.
  template <class Wanted>
  void Next(const char* error, Wanted wanted, TJValue& result);
  std::vector<std::string> FullPaths(std::string_view mask, bool folders) const;

  struct Search {
    std::vector<Entry> entries;
    std::size_t next = 0;
  };
  std::string dirName_;
  std::optional<Search> search_;
};

}  // namespace scrivel
