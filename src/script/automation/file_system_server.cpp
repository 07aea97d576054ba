/*
 * Gives scripts the file system through three servers: one whose methods take paths, and file and
 * folder objects that each keep a path. Calls arrive through the member tables; a method leaves
 * its answer in call.result and returns false when the operation fails or a read-only property is
 * written. File and folder objects cache nothing but the path, so each property asks the file
 * system again and can fail once the entry is gone. The open and create methods hand out text
 * streams whose callbacks own the underlying file stream.
 */
#include "script/automation/file_system_server.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <random>

#include "script/automation/collection_server.h"
#include "script/automation/text_stream_server.h"
#include "script/automation/user_folders.h"
#include "script/core/code_page.h"

namespace scrivel::automation {
namespace fs = std::filesystem;
namespace {

enum IoMode { kForReading = 1, kForWriting = 2, kForAppending = 8 };

fs::path ToPath(const std::string& text) { return fs::path(codepage::toUtf8(text)); }
std::string FromPath(const fs::path& path) { return codepage::fromUtf8(path.string()); }

// The path need not exist: dots are resolved as text, without following symbolic links. In the
// current folder /home/x, "a/../b.txt" becomes "/home/x/b.txt". If the absolute path cannot be
// found, the text is used as given.
fs::path Absolute(const std::string& text) {
  std::error_code ec;
  fs::path p = fs::absolute(ToPath(text), ec);
  if (ec) return ToPath(text);
  p = p.lexically_normal();
  // "/a/b/." normalizes to "/a/b/"; paths are given without the trailing separator.
  if (!p.has_filename() && p != p.root_path()) p = p.parent_path();
  return p;
}

// The error code overload makes a missing or unreachable path a plain false instead of an
// exception; IsFolder works the same way. Symbolic links are followed, so a link to a file counts
// as a file.
bool IsFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

bool IsFolder(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

// The path without trailing separators (the root stays "/").
std::string Trimmed(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// "/a/b/" and "b" both give "b"; the root gives an empty text.
std::string FileNameOf(const std::string& path) {
  const std::string p = Trimmed(path);
  if (p == "/") return {};
  const std::size_t slash = p.rfind('/');
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

// Milliseconds since 1970. The file clock has an epoch of its own, hence the conversion to system
// time. An empty variant stands for failure, and ReadModified relies on that.
TVariant ModifiedDate(const fs::path& p) {
  std::error_code ec;
  const auto t = fs::last_write_time(p, ec);
  if (ec) return {};
  const auto sys = std::chrono::file_clock::to_sys(t);
  return TVariant::Date(static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(sys.time_since_epoch()).count()));
}

TServerRef ReadStream(const fs::path& p) {
  // Shared with the callback below, so the file stays open for as long as the reader keeps that
  // callback.
  auto in = std::make_shared<std::ifstream>(p, std::ios::binary);
  if (!*in) return {};
  return TServerRef(TTextStreamServer::Reader([in](std::string& buffer) {
    char chunk[65536];
    in->read(chunk, sizeof chunk);
    // The last, short read sets the stream's fail state yet still delivers bytes, so the count
    // decides and not the stream. A file of 70000 bytes gives 65536, then 4464, then 0, which ends
    // the reading.
    const std::streamsize got = in->gcount();
    buffer.append(chunk, static_cast<std::size_t>(got));
    return got > 0;
  }));
}

TServerRef WriteStream(const fs::path& p, bool append) {
  // Both modes create a missing file; `trunc` empties an existing one as soon as it is opened,
  // before anything is written.
  auto out = std::make_shared<std::ofstream>(p, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
  if (!*out) return {};
  return TServerRef(TTextStreamServer::Writer([out](const std::string& text) {
    out->write(text.data(), static_cast<std::streamsize>(text.size()));
    // Flushed on each write, so the text leaves the buffer at once and an error shows in the
    // result of the write that caused it.
    out->flush();
    return static_cast<bool>(*out);
  }));
}

// OpenTextFile and OpenAsTextStream: the mode decides reading, writing or appending.
bool OpenStream(const fs::path& p, std::int64_t mode, bool create, TVariant& result) {
  if (mode == kForReading) {
    // Needed because on Linux an input stream can open a folder and fail only when reading.
    // `create` plays no part in this mode.
    if (!IsFile(p)) return false;
    result = TVariant::Dispatch(ReadStream(p));
  } else if (mode == kForWriting || mode == kForAppending) {
    if (!IsFile(p) && !create) return false;
    result = TVariant::Dispatch(WriteStream(p, mode == kForAppending));
  } else {
    return false;
  }
  // ReadStream and WriteStream give an empty reference when the open fails, and that is what is
  // tested here.
  return static_cast<bool>(result.dispatch);
}

bool CreateStream(const fs::path& p, bool overwrite, TVariant& result) {
  // Must come before WriteStream, which would already have emptied the existing file.
  if (!overwrite && fs::exists(p)) return false;
  result = TVariant::Dispatch(WriteStream(p, false));
  return static_cast<bool>(result.dispatch);
}

bool Succeeded(const std::error_code& ec) { return !ec; }

TVariant FolderOf(const fs::path& p) { return TVariant::Dispatch(TServerRef(new TFolderServer(p))); }

// The read-only members files and folders share.
bool ReadPath(TServerCall& call, const fs::path& p) {
  // Set even for a write; it is the return value that makes the write fail.
  call.result = TVariant::String(FromPath(p));
  return !call.IsPut();
}

bool ReadModified(TServerCall& call, const fs::path& p) {
  call.result = ModifiedDate(p);
  return !call.IsPut() && !call.result.IsEmpty();
}

bool ReadParent(TServerCall& call, const fs::path& p) {
  // The parent of "/" is "/" again, so without this check a script walking up the parents would
  // never reach an end.
  if (call.IsPut() || p == p.root_path()) return false;
  call.result = FolderOf(p.parent_path());
  return true;
}

// Removes a folder with all it contains; symbolic links inside are removed, not followed. A path
// that no longer exists is no error, so deleting through the same folder object twice succeeds
// both times.
bool RemoveAll(const fs::path& p) {
  std::error_code ec;
  fs::remove_all(p, ec);
  return Succeeded(ec);
}

}  // namespace

// ---- FileSystemObject

const TFileSystemServer::Table& TFileSystemServer::MemberTable() {
  using S = TFileSystemServer;
  static const Table table{{
      {"FileExists", Style::Method, &S::FileExists},
      {"FolderExists", Style::Method, &S::FolderExists},
      {"GetFile", Style::Method, &S::GetFile},
      {"GetFolder", Style::Method, &S::GetFolder},
      {"OpenTextFile", Style::Method, &S::OpenTextFile},
      {"CreateTextFile", Style::Method, &S::CreateTextFile},
      {"CopyFile", Style::Method, &S::CopyFile},
      {"MoveFile", Style::Method, &S::MoveFile},
      {"DeleteFile", Style::Method, &S::DeleteFile},
      {"CreateFolder", Style::Method, &S::CreateFolder},
      {"DeleteFolder", Style::Method, &S::DeleteFolder},
      {"BuildPath", Style::Method, &S::BuildPath},
      {"GetFileName", Style::Method, &S::GetFileName},
      {"GetBaseName", Style::Method, &S::GetBaseName},
      {"GetExtensionName", Style::Method, &S::GetExtensionName},
      {"GetParentFolderName", Style::Method, &S::GetParentFolderName},
      {"GetSpecialFolder", Style::Method, &S::GetSpecialFolder},
      {"GetTempName", Style::Method, &S::GetTempName},
  }};
  return table;
}

// A missing file is an answer here, not a failure: the call succeeds with false, while GetFile
// fails for the same path.
bool TFileSystemServer::FileExists(TServerCall& call) {
  call.result = TVariant::Bool(IsFile(Absolute(call.Text(0))));
  return true;
}

bool TFileSystemServer::FolderExists(TServerCall& call) {
  call.result = TVariant::Bool(IsFolder(Absolute(call.Text(0))));
  return true;
}

bool TFileSystemServer::GetFile(TServerCall& call) {
  const fs::path p = Absolute(call.Text(0));
  if (!IsFile(p)) return false;
  call.result = TVariant::Dispatch(TServerRef(new TFileServer(p)));
  return true;
}

bool TFileSystemServer::GetFolder(TServerCall& call) {
  const fs::path p = Absolute(call.Text(0));
  if (!IsFolder(p)) return false;
  call.result = FolderOf(p);
  return true;
}

bool TFileSystemServer::OpenTextFile(TServerCall& call) {
  // With a path alone, the file is opened for reading and must exist.
  return OpenStream(Absolute(call.Text(0)), call.Integer(1, kForReading), call.Flag(2, false), call.result);
}

bool TFileSystemServer::CreateTextFile(TServerCall& call) {
  // Overwriting is the default: an existing file is emptied unless the second argument is false.
  return CreateStream(Absolute(call.Text(0)), call.Flag(1, true), call.result);
}

bool TFileSystemServer::CopyFile(TServerCall& call) {
  const fs::path from = Absolute(call.Text(0));
  // The raw text is kept because Absolute drops the trailing separator that marks a folder.
  // Copying "/a/x.txt" to "/b/" gives "/b/x.txt".
  const std::string to = call.Text(1);
  fs::path target = Absolute(to);
  // The test for an empty text also guards to.back() below, which is undefined on an empty string.
  if (!IsFile(from) || to.empty()) return false;
  if (to.back() == '/' || IsFolder(target)) target /= from.filename();
  const auto options = call.Flag(2, true) ? fs::copy_options::overwrite_existing : fs::copy_options::none;
  std::error_code ec;
  // When overwriting is refused, an existing target makes copy_file report failure and stays as it
  // was.
  return fs::copy_file(from, target, options, ec) && Succeeded(ec);
}

bool TFileSystemServer::MoveFile(TServerCall& call) {
  const fs::path from = Absolute(call.Text(0));
  const std::string to = call.Text(1);
  fs::path target = Absolute(to);
  if (!fs::exists(from) || to.empty()) return false;
  if (to.back() == '/' || IsFolder(target)) target /= from.filename();
  // A rename on POSIX silently replaces an existing file, so this check is what preserves the
  // target.
  if (fs::exists(target)) return false;
  std::error_code ec;
  // A rename works within one file system only; a target on another one gives an error and the
  // source stays in place.
  fs::rename(from, target, ec);
  return Succeeded(ec);
}

bool TFileSystemServer::DeleteFile(TServerCall& call) {
  const fs::path p = Absolute(call.Text(0));
  // fs::remove would also delete an empty folder; this check limits the method to files.
  if (!IsFile(p)) return false;
  std::error_code ec;
  return fs::remove(p, ec) && Succeeded(ec);
}

bool TFileSystemServer::CreateFolder(TServerCall& call) {
  const fs::path p = Absolute(call.Text(0));
  std::error_code ec;
  // Creates one level only, so the parent must exist. A folder that is already there returns false
  // without an error, and the call fails then too.
  if (!fs::create_directory(p, ec) || ec) return false;
  call.result = FolderOf(p);
  return true;
}

bool TFileSystemServer::DeleteFolder(TServerCall& call) {
  const fs::path p = Absolute(call.Text(0));
  return IsFolder(p) && RemoveAll(p);
}

bool TFileSystemServer::BuildPath(TServerCall& call) {
  std::string folder = call.Text(0);
  const std::string name = call.Text(1);
  // Adds a separator only between two non-empty parts that have none where they meet: "/a" and "b"
  // give "/a/b", and "/a/" and "b" give the same. An empty folder leaves the name relative.
  if (!folder.empty() && folder.back() != '/' && !name.empty() && name.front() != '/') folder += '/';
  call.result = TVariant::String(folder + name);
  return true;
}

bool TFileSystemServer::GetFileName(TServerCall& call) {
  call.result = TVariant::String(FileNameOf(call.Text(0)));
  return true;
}

bool TFileSystemServer::GetBaseName(TServerCall& call) {
  const std::string name = FileNameOf(call.Text(0));
  // The last dot counts: "a.tar.gz" gives "a.tar", and ".profile" gives an empty text.
  const std::size_t dot = name.rfind('.');
  call.result = TVariant::String(dot == std::string::npos ? name : name.substr(0, dot));
  return true;
}

bool TFileSystemServer::GetExtensionName(TServerCall& call) {
  const std::string name = FileNameOf(call.Text(0));
  const std::size_t dot = name.rfind('.');
  // The dot itself is left out: "a.tar.gz" gives "gz", while "name" and "name." both give an empty
  // text.
  call.result = TVariant::String(dot == std::string::npos ? std::string() : name.substr(dot + 1));
  return true;
}

bool TFileSystemServer::GetParentFolderName(TServerCall& call) {
  const std::string p = Trimmed(call.Text(0));
  const std::size_t slash = p.rfind('/');
  std::string parent;
  // "/a/b/" gives "/a" and "/a" gives "/"; the root and a bare name such as "a" have no parent and
  // give an empty text.
  if (p != "/" && slash != std::string::npos) parent = slash == 0 ? "/" : p.substr(0, slash);
  call.result = TVariant::String(parent);
  return true;
}

// A missing argument counts as -1 and fails like any number not listed.
bool TFileSystemServer::GetSpecialFolder(TServerCall& call) {
  // 0 and 1 name the system's own folders, 2 the folder for temporary files.
  switch (call.Integer(0, -1)) {
    case 0: call.result = FolderOf("/"); return true;
    case 1: call.result = FolderOf("/usr/lib"); return true;
    case 2: call.result = FolderOf(ToPath(TemporaryFolder())); return true;
    default: return false;
  }
}

// Only makes up a name, such as "rad3F0A1.tmp"; no file is created. The generator is seeded once
// and carries on from call to call.
bool TFileSystemServer::GetTempName(TServerCall& call) {
  static std::mt19937 random{std::random_device{}()};
  static const char letters[] = "0123456789ABCDEF";
  std::string name = "rad";
  for (int i = 0; i < 5; ++i) name += letters[random() % 16];
  call.result = TVariant::String(name + ".tmp");
  return true;
}

// ---- File

const TFileServer::Table& TFileServer::MemberTable() {
  using S = TFileServer;
  static const Table table{{
                               {"Path", Style::Property, &S::Path},
                               {"Name", Style::Property, &S::Name},
                               {"Size", Style::Property, &S::Size},
                               {"DateLastModified", Style::Property, &S::DateLastModified},
                               {"ParentFolder", Style::Property, &S::ParentFolder},
                               {"Delete", Style::Method, &S::Delete},
                               {"OpenAsTextStream", Style::Method, &S::OpenAsTextStream},
                           },
                           0};
  return table;
}

bool TFileServer::Path(TServerCall& call) {
  return ReadPath(call, path_);
}

bool TFileServer::Name(TServerCall& call) {
  if (call.IsPut()) return false;
  call.result = TVariant::String(FromPath(path_.filename()));
  return true;
}

bool TFileServer::Size(TServerCall& call) {
  std::error_code ec;
  const auto size = fs::file_size(path_, ec);
  if (call.IsPut() || ec) return false;
  call.result = TVariant::Whole(static_cast<std::int64_t>(size));
  return true;
}

bool TFileServer::DateLastModified(TServerCall& call) {
  return ReadModified(call, path_);
}

bool TFileServer::ParentFolder(TServerCall& call) {
  return ReadParent(call, path_);
}

bool TFileServer::Delete(TServerCall&) {
  std::error_code ec;
  // fs::remove returns false when there was nothing to remove, so a second Delete on the same
  // object fails.
  return fs::remove(path_, ec) && Succeeded(ec);
}

bool TFileServer::OpenAsTextStream(TServerCall& call) {
  // Creation is off, so writing through a file object does not bring back a file that has been
  // deleted.
  return OpenStream(path_, call.Integer(0, kForReading), false, call.result);
}

// ---- Folder

const TFolderServer::Table& TFolderServer::MemberTable() {
  using S = TFolderServer;
  static const Table table{{
                               {"Path", Style::Property, &S::Path},
                               {"Name", Style::Property, &S::Name},
                               {"Files", Style::Property, &S::Files},
                               {"SubFolders", Style::Property, &S::SubFolders},
                               {"ParentFolder", Style::Property, &S::ParentFolder},
                               {"IsRootFolder", Style::Property, &S::IsRootFolder},
                               {"DateLastModified", Style::Property, &S::DateLastModified},
                               {"Delete", Style::Method, &S::Delete},
                               {"CreateTextFile", Style::Method, &S::CreateTextFile},
                           },
                           0};
  return table;
}

bool TFolderServer::Path(TServerCall& call) {
  return ReadPath(call, path_);
}

bool TFolderServer::Name(TServerCall& call) {
  if (call.IsPut()) return false;
  // FileNameOf copes with a stored path that ends in a separator, for which filename() would be
  // empty.
  call.result = TVariant::String(FileNameOf(FromPath(path_)));
  return true;
}

TServerRef TFolderServer::Entries(bool folders) const {
  std::vector<fs::path> paths;
  std::error_code ec;
  // If the folder cannot be opened, the iterator starts at its end and the listing is empty.
  for (const auto& entry : fs::directory_iterator(path_, ec)) {
    std::error_code typeError;
    // Whatever is not a folder is listed as a file, including a link whose target is missing.
    if (entry.is_directory(typeError) == folders) paths.push_back(entry.path());
  }
  // The file system gives entries in no fixed order; sorting makes access by index and enumeration
  // repeatable.
  std::sort(paths.begin(), paths.end());
  TVariantList items;
  std::vector<std::string> names;
  for (const fs::path& p : paths) {
    // Items and names grow in step, because the collection pairs them by position.
    items.push_back(folders ? FolderOf(p) : TVariant::Dispatch(TServerRef(new TFileServer(p))));
    names.push_back(FromPath(p.filename()));
  }
  return TServerRef(new TCollectionServer(std::move(items), std::move(names)));
}

// Read with an argument, a collection property answers for its item, as the platform's
// folder objects do for `folder.Files("name")`.
bool TFolderServer::Listing(TServerCall& call, bool folders) {
  if (call.IsPut()) return false;
  // A fresh snapshot on each read: a collection already handed out does not follow later changes
  // in the folder.
  const TServerRef entries = Entries(folders);
  if (call.Count() == 0) {
    call.result = TVariant::Dispatch(entries);
    return true;
  }
  // folder.Files("a.txt") passes its arguments on to the collection's default member, and that
  // lookup's success becomes the property's own.
  return entries->Invoke(kDefaultMember, TInvokeKind::MethodOrGet, call.args, call.result);
}

bool TFolderServer::Files(TServerCall& call) { return Listing(call, false); }
bool TFolderServer::SubFolders(TServerCall& call) { return Listing(call, true); }

bool TFolderServer::ParentFolder(TServerCall& call) {
  return ReadParent(call, path_);
}

bool TFolderServer::IsRootFolder(TServerCall& call) {
  if (call.IsPut()) return false;
  call.result = TVariant::Bool(path_ == path_.root_path());
  return true;
}

bool TFolderServer::DateLastModified(TServerCall& call) {
  return ReadModified(call, path_);
}

bool TFolderServer::Delete(TServerCall&) {
  return RemoveAll(path_);
}

bool TFolderServer::CreateTextFile(TServerCall& call) {
  return CreateStream(path_ / ToPath(call.Text(0)), call.Flag(1, true), call.result);
}

}  // namespace scrivel::automation
