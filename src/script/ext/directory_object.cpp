/*
 * Works on one folder, kept in dirName_, for scripts that create, empty, list or search folders.
 * Paths are code-page text inside the object and are converted to UTF-8 before they reach the file
 * system. Listings and searches share splitMask and listEntries: files, directories and findFiles
 * return full paths at once, while the findFirst methods take a snapshot into search_ that the
 * findNext methods walk with one shared position. A findNext method needs a search that was begun
 * and not yet closed, or it throws.
 */
#include "script/ext/directory_object.h"

#include "script/core/code_page.h"
#include "script/core/error_names.h"
#include "script/core/hash_table.h"
#include "script/ext/file_mask.h"
#include "script/ext/file_paths.h"
#include "script/ext/strings_object.h"
#include "script/ext/trash.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

namespace scrivel {
namespace {

namespace fs = std::filesystem;
using Entry = TJDirectoryObject::Entry;
using Selection = TJDirectoryObject::Selection;

// stat follows symbolic links, so a link to a folder counts as one. An empty path, or one that
// can't be examined, gives false.
bool isFolder(const std::string& path) {
  struct stat info {};
  return !path.empty() && stat(codepage::toUtf8(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// "." and ".." first, then by name without regard to case (as the original's file
// system listed them).
bool listedBefore(const Entry& a, const Entry& b) {
  const auto rank = [](const Entry& e) { return e.name == "." ? 0 : e.name == ".." ? 1 : 2; };
  if (rank(a) != rank(b)) return rank(a) < rank(b);
  return CompareKeys(a.name, b.name, TJKeyCase::Sensitive) < 0;
}

// FilesOnly keeps hidden files, while FoldersAndPlainFiles drops hidden entries of both kinds.
bool selected(const Entry& e, Selection selection) {
  switch (selection) {
    case Selection::Everything: return true;
    case Selection::FilesOnly: return !e.folder;
    case Selection::FoldersAndPlainFiles: return !e.hidden;
  }
  return false;
}

// The entries of `folder` (a code-page path ending in "/") that match `mask` and the
// selection; "." and ".." only where `dots` allows them.
std::vector<Entry> listEntries(const std::string& folder, std::string_view mask, Selection selection, bool dots) {
  std::vector<Entry> entries;
  const std::string native = codepage::toUtf8(folder);
  DIR* dir = opendir(native.c_str());
  // To the caller, a folder that can't be opened looks the same as one without matches.
  if (!dir) return entries;
  while (const dirent* d = readdir(dir)) {
    Entry e;
    e.name = codepage::fromUtf8(d->d_name);
    const bool dot = e.name == "." || e.name == "..";
    if ((dot && !dots) || !matchesMask(e.name, mask)) continue;
    struct stat info {};
    // Uses the name as readdir gave it, not e.name, which is already in the code page. An entry
    // whose stat fails, such as a dangling link, counts as a file.
    e.folder = stat((native + d->d_name).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    e.hidden = !dot && e.name.front() == '.';
    if (selected(e, selection)) entries.push_back(std::move(e));
  }
  closedir(dir);
  std::sort(entries.begin(), entries.end(), listedBefore);
  return entries;
}

// The folder a mask's own path part leads to, and the mask of names.
std::pair<std::string, std::string> splitMask(const std::string& dirName, std::string_view mask) {
  if (mask.empty()) mask = "*.*";
  const std::size_t slash = mask.rfind('/');
  if (slash == std::string_view::npos) return {dirName, std::string(mask)};
  return {dirName + std::string(mask.substr(0, slash + 1)), std::string(mask.substr(slash + 1))};
}

}  // namespace

TJDirectoryObject::TJDirectoryObject(TJBaseEngine* engine, TJValueList* args) : TJObject(engine) {
  SetClassName("Directory");
  SetDirName(ArgCount(args) > 0 ? args->Get(0).ToString().Std() : ".");
}

const TJPropertyTable* TJDirectoryObject::Properties() const {
  using T = TJDirectoryObject;
  static const TJPropertyTable table{
      prop::String<T>("dirname", &T::DirName, &T::SetDirName),
      prop::String<T>("path", &T::DirName, &T::SetDirName),
      prop::Object<T>("files", &T::Files),
      prop::Object<T>("directories", &T::Directories),
  };
  return &table;
}

const TJMethodTable* TJDirectoryObject::Methods() const {
  using T = TJDirectoryObject;
  static const TJMethodTable table{{
                                       {"make", &T::DoMake},
                                       {"remove", &T::DoRemove},
                                       {"clear", &T::DoClear},
                                       {"renameTo", &T::DoRenameTo},
                                       {"findFirst", &T::DoFindFirst},
                                       {"findFirstFile", &T::DoFindFirstFile},
                                       {"findFirstDir", &T::DoFindFirstDir},
                                       {"findNext", &T::DoFindNext},
                                       {"findNextFile", &T::DoFindNextFile},
                                       {"findNextDir", &T::DoFindNextDir},
                                       {"findClose", &T::DoFindClose},
                                       {"findFiles", &T::DoFindFiles},
                                       {"exists", &T::DoExists},
                                       {"changeTo", &T::DoChangeTo},
                                       {"includePathDelimiter", &T::DoIncludePathDelimiter},
                                       {"excludePathDelimiter", &T::DoExcludePathDelimiter},
                                       {"expandUNCFilename", &T::DoExpandUNCFilename},
                                   },
                                   TJObject::Methods()};
  return &table;
}

void TJDirectoryObject::SetDirName(const std::string& path) {
  // Keeps the rule the other methods build on: dirName_ is either empty or an expanded path ending
  // in the delimiter, so names can be appended to it directly.
  dirName_ = path.empty() ? std::string() : paths::includeDelimiter(paths::expand(path));
}

// Doesn't return, and Next relies on that before it uses search_.
void TJDirectoryObject::Fail(const char* what) const {
  throw EJThrow(errors::kDirectoryError, std::string(what) + dirName_);
}

// Lets exists, changeTo and the path methods work on the object's own folder when called without
// an argument.
std::string TJDirectoryObject::PathArg(TJValueList* args) const {
  return ArgCount(args) > 0 ? args->Get(0).ToString().Std() : dirName_;
}

std::vector<std::string> TJDirectoryObject::FullPaths(std::string_view mask, bool folders) const {
  const auto [folder, names] = splitMask(dirName_, mask);
  std::vector<std::string> out;
  if (!isFolder(folder)) return out;
  const Selection selection = folders ? Selection::FoldersAndPlainFiles : Selection::FilesOnly;
  for (const auto& e : listEntries(folder, names, selection, false)) {
    // The selection used for folders also lets through files that aren't hidden, so the kind is
    // checked again here.
    if (e.folder == folders) out.push_back(folder + e.name);
  }
  return out;
}

TJObject* TJDirectoryObject::Files() const { return TJStringsObject::FromLines(Engine(), FullPaths("*.*", false)); }

TJObject* TJDirectoryObject::Directories() const { return TJStringsObject::FromLines(Engine(), FullPaths("*.*", true)); }

void TJDirectoryObject::DoMake(TJValueList* args, TJValue& result) {
  std::error_code ec;
  if (dirName_.empty()) Fail("make error: ");
  fs::create_directories(codepage::toUtf8(dirName_), ec);
  // The folder's presence decides, not ec, which is there to keep create_directories from throwing
  // file system errors: a folder that already existed counts as made.
  if (!isFolder(dirName_)) Fail("make error: ");
  result.SetBool(true);
}

void TJDirectoryObject::DoRemove(TJValueList* args, TJValue& result) {
  // rmdir takes only an empty folder; one with entries left in it ends in the error.
  if (dirName_.empty() || rmdir(codepage::toUtf8(dirName_).c_str()) != 0) Fail("remove error: ");
  result.SetBool(true);
}

void TJDirectoryObject::DoClear(TJValueList* args, TJValue& result) {
  // Without an argument the entries go to the trash; a false argument deletes them for good.
  const bool toTrash = ArgCount(args) == 0 || args->Get(0).ToBoolean();
  result.SetObject(this);
  // A folder that doesn't exist counts as already clear: the object is returned and nothing is
  // thrown.
  if (!isFolder(dirName_)) return;
  bool failed = false;
  // The list is complete before the first entry goes, so removal doesn't disturb the reading.
  // Leaving out "." and ".." matters: with them the loop would reach the folder itself and its
  // parent. Hidden entries are included.
  for (const auto& e : listEntries(dirName_, "*", Selection::Everything, false)) {
    const std::string path = codepage::toUtf8(dirName_ + e.name);
    std::error_code ec;
    // |= evaluates its right side even after a failure, so the remaining entries are still tried.
    if (toTrash) failed |= !moveToTrash(path);
    else failed |= fs::remove_all(path, ec) == static_cast<std::uintmax_t>(-1) || ec;
  }
  // What could not go stays where it was; the script learns of it.
  if (failed) Fail("clear error: ");
}

void TJDirectoryObject::DoRenameTo(TJValueList* args, TJValue& result) { result.Clear(); }

void TJDirectoryObject::StartSearch(TJValueList* args, Selection selection, TJValue& result) {
  const auto [folder, names] = splitMask(dirName_, ArgCount(args) > 0 ? args->Get(0).ToString().View() : "*.*");
  search_ = Search{listEntries(folder, names, selection, true), 0};
  // Takes whatever entry comes first, so findFirstDir can answer a file; of the folder searches
  // only findNextDir filters by kind.
  Next("", [](const Entry&) { return true; }, result);
}

// Entries that aren't wanted are passed over for good, as the position is shared. With ".", "..",
// "a.txt" and "sub" listed, findFirst gives ".", findNextFile skips ".." and gives "a.txt", and
// another findNextFile skips "sub" and gives null.
template <class Wanted>
void TJDirectoryObject::Next(const char* error, Wanted wanted, TJValue& result) {
  if (!search_) Fail(error);
  while (search_->next < search_->entries.size()) {
    const Entry& e = search_->entries[search_->next++];
    if (wanted(e)) return result.SetString(e.name);
  }
  // The search stays open at its end, so further calls answer null again.
  result.SetNull();
}

void TJDirectoryObject::DoFindFirst(TJValueList* args, TJValue& result) { StartSearch(args, Selection::Everything, result); }

void TJDirectoryObject::DoFindFirstFile(TJValueList* args, TJValue& result) { StartSearch(args, Selection::FilesOnly, result); }

void TJDirectoryObject::DoFindFirstDir(TJValueList* args, TJValue& result) {
  StartSearch(args, Selection::FoldersAndPlainFiles, result);
}

void TJDirectoryObject::DoFindNext(TJValueList* args, TJValue& result) {
  Next("findNext error: ", [](const Entry&) { return true; }, result);
}

void TJDirectoryObject::DoFindNextFile(TJValueList* args, TJValue& result) {
  Next("findNextFile error: ", [](const Entry& e) { return !e.folder; }, result);
}

void TJDirectoryObject::DoFindNextDir(TJValueList* args, TJValue& result) {
  Next("findNextDir error: ", [](const Entry& e) { return e.folder; }, result);
}

void TJDirectoryObject::DoFindClose(TJValueList* args, TJValue& result) {
  // From here on the findNext methods throw instead of answering null, until a new search begins.
  search_.reset();
  result.Clear();
}

void TJDirectoryObject::DoFindFiles(TJValueList* args, TJValue& result) {
  result.SetObject(TJStringsObject::FromLines(Engine(), FullPaths(ArgCount(args) > 0 ? args->Get(0).ToString().View() : "*.*", false)));
}

void TJDirectoryObject::DoExists(TJValueList* args, TJValue& result) { result.SetBool(isFolder(PathArg(args))); }

void TJDirectoryObject::DoChangeTo(TJValueList* args, TJValue& result) {
  // Changes the working directory of the whole process, while dirName_ stays as it is. The error
  // text carries errno, for example "I/O error 2" on Linux for a missing folder.
  if (chdir(codepage::toUtf8(PathArg(args)).c_str()) != 0) {
    throw EJThrow(errors::kInOutError, "I/O error " + std::to_string(errno));
  }
  result.Clear();
}

void TJDirectoryObject::DoIncludePathDelimiter(TJValueList* args, TJValue& result) {
  result.SetString(paths::includeDelimiter(PathArg(args)));
}

void TJDirectoryObject::DoExcludePathDelimiter(TJValueList* args, TJValue& result) {
  result.SetString(paths::excludeDelimiter(PathArg(args)));
}

void TJDirectoryObject::DoExpandUNCFilename(TJValueList* args, TJValue& result) { result.SetString(paths::expand(PathArg(args))); }

}  // namespace scrivel
