#pragma once
// The built-in "Scripting.FileSystemObject" server and its file and folder objects. Paths
// are code-page texts, converted to UTF-8 at the file system; "/" separates folders.

#include <filesystem>

#include "script/automation/table_server.h"

namespace scrivel::automation {

class TFileSystemServer : public TTableServer<TFileSystemServer> {
 public:
  static const Table& MemberTable();

 private:
  bool FileExists(TServerCall& call);
  bool FolderExists(TServerCall& call);
  bool GetFile(TServerCall& call);
  bool GetFolder(TServerCall& call);
  bool OpenTextFile(TServerCall& call);
  bool CreateTextFile(TServerCall& call);
  bool CopyFile(TServerCall& call);
  bool MoveFile(TServerCall& call);
  bool DeleteFile(TServerCall& call);
  bool CreateFolder(TServerCall& call);
  bool DeleteFolder(TServerCall& call);
  bool BuildPath(TServerCall& call);
  bool GetFileName(TServerCall& call);
  bool GetBaseName(TServerCall& call);
  bool GetExtensionName(TServerCall& call);
  bool GetParentFolderName(TServerCall& call);
  bool GetSpecialFolder(TServerCall& call);
  bool GetTempName(TServerCall& call);
};

// A file or a folder of the file system, by its absolute path.
class TFileServer : public TTableServer<TFileServer> {
 public:
  explicit TFileServer(std::filesystem::path path) : path_(std::move(path)) {}
  static const Table& MemberTable();

 private:
  bool Path(TServerCall& call);
  bool Name(TServerCall& call);
  bool Size(TServerCall& call);
  bool DateLastModified(TServerCall& call);
  bool ParentFolder(TServerCall& call);
  bool Delete(TServerCall& call);
  bool OpenAsTextStream(TServerCall& call);

  std::filesystem::path path_;
};

class TFolderServer : public TTableServer<TFolderServer> {
 public:
  explicit TFolderServer(std::filesystem::path path) : path_(std::move(path)) {}
  static const Table& MemberTable();

 private:
  bool Path(TServerCall& call);
  bool Name(TServerCall& call);
  bool Files(TServerCall& call);
  bool SubFolders(TServerCall& call);
  bool ParentFolder(TServerCall& call);
  bool IsRootFolder(TServerCall& call);
  bool DateLastModified(TServerCall& call);
  bool Delete(TServerCall& call);
  bool CreateTextFile(TServerCall& call);
  // The entries that are (not) folders, sorted by name, keyed by name.
  TServerRef Entries(bool folders) const;
  bool Listing(TServerCall& call, bool folders);

  std::filesystem::path path_;
};

}  // namespace scrivel::automation
