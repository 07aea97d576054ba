/*
 * Implements the script's file object: a name plus one stream, which exists from construction but
 * is open only between open and close. Reading, writing, seeking and the end test go through
 * Stream(), which throws when nothing is open. Remove, rename and copy close the stream first and
 * then work on the path. The existence test and most of the path functions take an optional path
 * argument through PathArg, so they work without a file of their own. Failures of file operations
 * are thrown by Fail with the file name attached.
 */
#include "script/ext/file_object.h"

#include "script/core/code_page.h"
#include "script/core/error_names.h"
#include "script/ext/file_io.h"
#include "script/ext/file_paths.h"
#include "script/stdlib/date_object.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cctype>
#include <ctime>
#include <limits>

namespace scrivel {
namespace {

// An empty path counts as not found without asking the system. The returned data means something
// only when `found` is true.
struct stat statOf(const std::string& path, bool& found) {
  struct stat info {};
  found = !path.empty() && stat(codepage::toUtf8(path).c_str(), &info) == 0;
  return info;
}

// Whatever exists and is not a folder passes, devices and pipes included; stat follows symbolic
// links.
bool isFile(const std::string& path) {
  bool found;
  const struct stat info = statOf(path, found);
  return found && !S_ISDIR(info.st_mode);
}

// Values outside 32 bits go out as doubles: 3000000000 would not fit an integer, and a double
// holds whole numbers exactly up to 2^53.
void setWholeNumber(TJValue& result, std::int64_t n) {
  if (n >= INT32_MIN && n <= INT32_MAX) result.SetInteger(static_cast<std::int32_t>(n));
  else result.SetDouble(static_cast<double>(n));
}

// Strips spaces as well as control bytes, so "a \t\r\n" becomes "a". The unsigned cast keeps bytes
// from 0x80 up from looking negative and being stripped too.
std::string_view trimTrailingControls(std::string_view line) {
  while (!line.empty() && static_cast<unsigned char>(line.back()) <= ' ') line.remove_suffix(1);
  return line;
}

}  // namespace

// Just stores the name; the disk is not touched until a method or property needs it. Without an
// argument the name is empty, which the path checks treat as a missing file.
TJFileObject::TJFileObject(TJBaseEngine* engine, TJValueList* args) : TJObject(engine) {
  SetClassName("File");
  if (ArgCount(args) > 0) fileName_ = args->Get(0).ToString().Std();
}

const TJPropertyTable* TJFileObject::Properties() const {
  using T = TJFileObject;
  // Built on the first call and shared by all instances. "filename" and "path" are two names for
  // the same field; the other two have no setter.
  static const TJPropertyTable table{
      prop::String<T>("filename", &T::FileName, &T::SetFileName),
      prop::String<T>("path", &T::FileName, &T::SetFileName),
      prop::Int64<T>("length", &T::Length),
      prop::Object<T>("lastModified", &T::LastModified),
  };
  return &table;
}

const TJMethodTable* TJFileObject::Methods() const {
  using T = TJFileObject;
  static const TJMethodTable table{{
                                       {"open", &T::DoOpen},
                                       {"close", &T::DoClose},
                                       {"isOpened", &T::DoIsOpened},
                                       {"read", &T::DoRead},
                                       {"readln", &T::DoReadln},
                                       {"write", &T::DoWrite},
                                       {"writeln", &T::DoWriteln},
                                       {"flush", &T::DoFlush},
                                       {"eof", &T::DoEof},
                                       {"seek", &T::DoSeek},
                                       {"exists", &T::DoExists},
                                       {"remove", &T::DoRemove},
                                       {"renameTo", &T::DoRenameTo},
                                       {"copyTo", &T::DoCopyTo},
                                       {"canRead", &T::DoCanRead},
                                       {"canWrite", &T::DoCanWrite},
                                       {"extractName", &T::DoExtractName},
                                       {"extractPath", &T::DoExtractPath},
                                       {"extractDir", &T::DoExtractDir},
                                       {"extractDrive", &T::DoExtractDrive},
                                       {"extractExt", &T::DoExtractExt},
                                       {"changeExt", &T::DoChangeExt},
                                       {"expandUNCFilename", &T::DoExpandUNCFilename},
                                       {"extractShortPathName", &T::DoExtractShortPathName},
                                   },
                                   TJObject::Methods()};
  return &table;
}

void TJFileObject::Fail(const char* what) const { throw EJThrow(errors::kFileError, std::string(what) + fileName_); }

std::string TJFileObject::PathArg(TJValueList* args) const {
  return ArgCount(args) > 0 ? args->Get(0).ToString().Std() : fileName_;
}

TFileStream& TJFileObject::Stream(const char* what) {
  if (!stream_->IsOpen()) Fail(what);
  return *stream_;
}

// An open stream answers for itself, with a negative size reported as 0. Otherwise the disk is
// asked, and a missing file also gives 0, so a script cannot tell missing from empty by the
// length.
std::int64_t TJFileObject::Length() const {
  if (stream_->IsOpen()) return std::max<std::int64_t>(0, stream_->Size());
  bool found;
  const struct stat info = statOf(fileName_, found);
  return found ? info.st_size : 0;
}

TJObject* TJFileObject::LastModified() const {
  bool found;
  const struct stat info = statOf(fileName_, found);
  TJValueList args;
  // Milliseconds since 1970: 1 s and 500000000 ns give 1000 + 500 = 1500. A file that is not found
  // yields the current time instead of an error.
  const double ms = found ? static_cast<double>(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000
                          : static_cast<double>(std::time(nullptr)) * 1000;
  args.Add(TJValue::Double(ms));
  return NewObject<TJDateObject>(Engine(), &args);
}

void TJFileObject::DoOpen(TJValueList* args, TJValue& result) {
  std::string mode = ArgCount(args) > 0 ? args->Get(0).ToString().Std() : "d";
  std::transform(mode.begin(), mode.end(), mode.begin(), [](unsigned char c) { return std::tolower(c); });
  // Letters count wherever they stand in the mode, in either case. No argument means "d": read,
  // while others may not write. "w" alone opens for writing with exclusive use, and "rw" also
  // opens for writing, since "w" decides.
  const bool write = mode.find('w') != std::string::npos;
  const bool shareRead = mode.find('d') != std::string::npos;
  if (!stream_->Open(codepage::toUtf8(fileName_), write ? TFileStream::Access::Write : TFileStream::Access::Read,
                     shareRead ? TFileStream::Sharing::DenyWrite : TFileStream::Sharing::Exclusive)) {
    Fail("can not open: ");
  }
  result.SetBool(true);
}

void TJFileObject::DoClose(TJValueList* args, TJValue& result) { result.SetBool(stream_->Close()); }

void TJFileObject::DoIsOpened(TJValueList* args, TJValue& result) { result.SetBool(stream_->IsOpen()); }

void TJFileObject::DoRead(TJValueList* args, TJValue& result) {
  TFileStream& stream = Stream("read error: ");
  // A negative count reads nothing; no count means no limit, so reading goes on to the end of the
  // file.
  const std::size_t wanted = ArgCount(args) > 0
                                 ? static_cast<std::size_t>(std::max<std::int32_t>(0, args->Get(0).ToInteger()))
                                 : std::numeric_limits<std::size_t>::max();
  // What the file holds now is read in place; a file that grew meanwhile adds pieces.
  const std::int64_t remaining = std::max<std::int64_t>(0, stream.Size() - stream.Position());
  bool failed = false;
  // Reads straight into the string's own buffer to spare a copy. The callback returns the number
  // of bytes it really got, and notes a failure in `failed` so that the error is thrown after the
  // string is complete.
  TJString text = TJString::Filled(std::min<std::size_t>(wanted, static_cast<std::size_t>(remaining)), [&](char* bytes) {
    const auto got = stream.ReadInto(bytes, std::min<std::size_t>(wanted, static_cast<std::size_t>(remaining)));
    failed = !got;
    return got.value_or(0);
  });
  // With 250 bytes wanted and 100 remaining at the start, the step above takes up to 100 and this
  // loop asks for the rest. An empty piece is the end of the file, not an error.
  while (!failed && text.Size() < wanted) {
    const auto piece = stream.Read(std::min<std::size_t>(wanted - text.Size(), 65535));
    failed = !piece;
    if (!piece || piece->empty()) break;
    text.Append(*piece);
  }
  if (failed) Fail("read error: ");
  result.SetString(std::move(text));
}

void TJFileObject::DoReadln(TJValueList* args, TJValue& result) {
  const auto line = Stream("read error: ").ReadLine();
  if (!line) Fail("read error: ");
  // Only a line that ended in a newline is trimmed: "a \r\n" gives "a", but a last line "a "
  // without a newline keeps its space.
  result.SetString(TJString(!line->empty() && line->back() == '\n' ? trimTrailingControls(*line) : *line));
}

// Shared by write and writeln. A closed stream and a failed write raise the same message.
void TJFileObject::WriteText(std::string_view text, TJValue& result) {
  const auto written = Stream("write error: ").Write(text);
  if (!written) Fail("write error: ");
  result.SetInteger(static_cast<std::int32_t>(*written));
}

void TJFileObject::DoWrite(TJValueList* args, TJValue& result) {
  if (ArgCount(args) == 0) Fail("write error: ");
  WriteText(args->Get(0).ToString(), result);
}

void TJFileObject::DoWriteln(TJValueList* args, TJValue& result) {
  if (ArgCount(args) == 0) Fail("write error: ");
  // The line end is part of the text handed over, so it counts in the result: "ab" written in full
  // returns 4.
  WriteText(args->Get(0).ToString() + "\r\n", result);
}

void TJFileObject::DoFlush(TJValueList* args, TJValue& result) { result.SetBool(stream_->Flush()); }

void TJFileObject::DoEof(TJValueList* args, TJValue& result) {
  // An empty optional is a failed test, which throws; it must not be mixed up with a contained
  // false, which means there is more to read.
  const auto atEnd = Stream("eof error: ").AtEnd();
  if (!atEnd) Fail("eof error: ");
  result.SetBool(*atEnd);
}

void TJFileObject::DoSeek(TJValueList* args, TJValue& result) {
  TFileStream& stream = Stream("seek error: ");
  if (ArgCount(args) == 0) Fail("seek error: ");
  // The offset comes in as a double, so positions beyond 2 GiB can be reached; a fraction is cut
  // off. The new position goes back by the same 32-bit rule as in setWholeNumber.
  const auto position = stream.Seek(static_cast<std::int64_t>(args->Get(0).ToNumber()));
  if (!position) Fail("seek error: ");
  setWholeNumber(result, *position);
}

void TJFileObject::DoExists(TJValueList* args, TJValue& result) { result.SetBool(isFile(PathArg(args))); }

// Works on the object's own name and ignores arguments, unlike exists. The stream stays closed
// even when the removal then fails.
void TJFileObject::DoRemove(TJValueList* args, TJValue& result) {
  stream_->Close();
  if (fileName_.empty() || unlink(codepage::toUtf8(fileName_).c_str()) != 0) Fail("remove error: ");
  result.SetBool(true);
}

void TJFileObject::DoRenameTo(TJValueList* args, TJValue& result) {
  stream_->Close();
  if (ArgCount(args) == 0) Fail("rename error: ");
  const std::string target = args->Get(0).ToString().Std();
  // moveFile refuses an existing target, whereas copyTo replaces one.
  if (fileName_.empty() || target.empty() || !moveFile(codepage::toUtf8(fileName_), codepage::toUtf8(target))) {
    Fail("rename error: ");
  }
  // The object follows the file, but only after the move succeeded; after an error it still names
  // the old path.
  fileName_ = target;
  result.SetBool(true);
}

void TJFileObject::DoCopyTo(TJValueList* args, TJValue& result) {
  stream_->Close();
  if (ArgCount(args) == 0) Fail("copy error: ");
  const std::string target = args->Get(0).ToString().Std();
  // The source must be a non-folder that exists. The object keeps its own name after the copy.
  if (!isFile(fileName_) || target.empty() || !copyFile(codepage::toUtf8(fileName_), codepage::toUtf8(target))) {
    Fail("copy error: ");
  }
  result.SetBool(true);
}

// Tells how the stream was opened, not what the file's permissions allow; with nothing open both
// this and canWrite answer false.
void TJFileObject::DoCanRead(TJValueList* args, TJValue& result) {
  result.SetBool(stream_->IsOpen() && stream_->OpenAccess() == TFileStream::Access::Read);
}

void TJFileObject::DoCanWrite(TJValueList* args, TJValue& result) {
  result.SetBool(stream_->IsOpen() && stream_->OpenAccess() == TFileStream::Access::Write);
}

// This and the next extractions work on the text of the path alone, so the file need not exist.
void TJFileObject::DoExtractName(TJValueList* args, TJValue& result) { result.SetString(paths::extractName(PathArg(args))); }

void TJFileObject::DoExtractPath(TJValueList* args, TJValue& result) { result.SetString(paths::extractPath(PathArg(args))); }

void TJFileObject::DoExtractDir(TJValueList* args, TJValue& result) { result.SetString(paths::extractDir(PathArg(args))); }

// "/" paths have no drive.
void TJFileObject::DoExtractDrive(TJValueList* args, TJValue& result) { result.SetString(TJString()); }

void TJFileObject::DoExtractExt(TJValueList* args, TJValue& result) { result.SetString(paths::extractExt(PathArg(args))); }

void TJFileObject::DoChangeExt(TJValueList* args, TJValue& result) {
  // One argument is an extension for the object's own name; with two, the first is the path and
  // the second the extension. The new path is just returned, and fileName_ stays as it was.
  switch (ArgCount(args)) {
    case 0: return result.SetNull();
    case 1: return result.SetString(paths::changeExt(fileName_, args->Get(0).ToString().View()));
    default: result.SetString(paths::changeExt(args->Get(0).ToString().View(), args->Get(1).ToString().View()));
  }
}

void TJFileObject::DoExpandUNCFilename(TJValueList* args, TJValue& result) { result.SetString(paths::expand(PathArg(args))); }

// Every existing path is its own short form.
void TJFileObject::DoExtractShortPathName(TJValueList* args, TJValue& result) {
  const std::string path = PathArg(args);
  bool found;
  // Called for `found` alone; a missing path gives an empty string.
  statOf(path, found);
  result.SetString(found ? path : std::string());
}

}  // namespace scrivel
