/*
 * Carries out the script's FTP calls on client_ and turns their outcome into events, exceptions
 * and script objects. The Do methods wrap their work in Operation, which refuses nesting, catches
 * failures and reports them; required arguments are read through Arg inside that work, so a
 * missing one counts as a failure too. Listings are received whole and parsed by Entries, then
 * become FileProperty objects in Listing or paths in FindFiles. Transfers stream blocks between
 * the data connection and a local file.
 */
#include "script/net/ftp_object.h"

#include <sys/stat.h>

#include <fstream>

#include "script/core/base_engine.h"
#include "script/core/code_page.h"
#include "script/ext/strings_object.h"
#include "script/net/output_file.h"
#include "script/stdlib/date_object.h"
#include "script/stdlib/date_time.h"
#include "script/stdlib/number_object.h"

namespace scrivel {
namespace {

// Uploads read the file in large blocks: with 64 KiB ones a loopback upload ran at two
// thirds of the speed.
constexpr std::size_t kFileBlock = 256 * 1024;

// The first double-quoted text of a reply; empty when it has none.
std::string quoted(const std::string& reply) {
  // From 257 "/pub/in" created this takes /pub/in; an opening quote without a closing one gives an
  // empty string as well.
  const std::size_t open = reply.find('"');
  if (open == std::string::npos) return {};
  const std::size_t close = reply.find('"', open + 1);
  return close == std::string::npos ? std::string() : reply.substr(open + 1, close - open - 1);
}

}  // namespace

// ---- FileProperty

TJFtpFilePropertyObject::TJFtpFilePropertyObject(TJBaseEngine* engine, TJValueList*) : TJObject(engine) {
  SetClassName("FileProperty");
}

const TJPropertyTable* TJFtpFilePropertyObject::Properties() const {
  using T = TJFtpFilePropertyObject;
  // Built once and shared by the instances; "length" is a second name for "size".
  static const TJPropertyTable table{
      prop::String<T>("fileType", &T::FileType),
      prop::Integer<T>("size", &T::Size),
      prop::Integer<T>("length", &T::Size),
      prop::String<T>("name", &T::Name),
      prop::Object<T>("lastModified", &T::LastModified),
      prop::Integer<T>("attribute", &T::Attribute),
  };
  return &table;
}

// Each read makes a new date object, so a script that changes it does not alter the entry. The
// stored day count is local time and therefore passes through fromLocal.
TJObject* TJFtpFilePropertyObject::LastModified() const {
  TJDateObject* date = NewObject<TJDateObject>(Engine());
  date->SetDays(datetime::fromLocal(entry_.modified));
  return date;
}

// ---- FTP

TJFtpObject::TJFtpObject(TJBaseEngine* engine, TJValueList* args) : TJBaseSocketObject(engine, "FTP") {
  SetClassName("FTP");
  RegisterEventName("onSuccess");
  RegisterEventName("onFailure");
  if (ArgCount(args) > 0) client_.host = args->Get(0).ToString().Std();
  if (ArgCount(args) > 1) SetPort(args->Get(1).ToInteger());
  Attach(client_.Control());
  // Copies the handlers as they stand when a data connection is prepared, so ones set on the
  // control connection after construction count too. Only these three are handed on. Capturing
  // this is sound because client_, which holds the function, is a member of the same object.
  client_.prepareData = [this](net::TSocketConnection& data) {
    data.events.received = client_.Control().events.received;
    data.events.sent = client_.Control().events.sent;
    data.events.idle = client_.Control().events.idle;
  };
}

// The body runs before client_ is destroyed, so the control connection still exists while it is
// detached.
TJFtpObject::~TJFtpObject() { Detach(client_.Control()); }

const TJPropertyTable* TJFtpObject::Properties() const {
  using T = TJFtpObject;
  // currentDir and length are given no setter and so cannot be assigned by a script.
  static const TJPropertyTable table{
      {
          prop::String<T>("currentDir", &T::CurrentDir),
          prop::String<T>("password", &T::Password, &T::SetPassword),
          prop::String<T>("userid", &T::Userid, &T::SetUserid),
          prop::Boolean<T>("passiveMode", &T::PassiveMode, &T::SetPassiveMode),
          prop::String<T>("proxy", &T::Proxy, &T::SetProxy),
          prop::String<T>("host", &T::Host, &T::SetHost),
          prop::Integer<T>("port", &T::Port, &T::SetPort),
          prop::Integer<T>("length", &T::Length),
      },
      TJBaseSocketObject::Properties()};
  return &table;
}

const TJMethodTable* TJFtpObject::Methods() const {
  using T = TJFtpObject;
  static const TJMethodTable table{{
                                       {"connect", &T::DoConnect},
                                       {"login", &T::DoLogin},
                                       {"disconnect", &T::DoQuit},
                                       {"quit", &T::DoQuit},
                                       {"abort", &T::DoAbort},
                                       {"changeDir", &T::DoChangeDir},
                                       {"printWorkDir", &T::DoPrintWorkDir},
                                       {"makeDir", &T::DoMakeDir},
                                       {"removeDir", &T::DoRemoveDir},
                                       {"delete", &T::DoDelete},
                                       {"rename", &T::DoRename},
                                       {"list", &T::DoList},
                                       {"nlist", &T::DoNList},
                                       {"findFiles", &T::DoFindFiles},
                                       {"download", &T::DoDownload},
                                       {"downloadRestore", &T::DoDownloadRestore},
                                       {"upload", &T::DoUpload},
                                       {"uploadAppend", &T::DoUploadAppend},
                                       {"uploadRestore", &T::DoUploadRestore},
                                       {"uploadUnique", &T::DoUploadUnique},
                                       {"type", &T::DoType},
                                       {"reinitialize", &T::DoReinitialize},
                                       {"command", &T::DoCommand},
                                   },
                                   TJObject::Methods()};
  return &table;
}

// Runs work and settles how its end reaches the script. Without a kind there are no events and a
// failure becomes a kSocketError exception. With one, success fires onSuccess(kind); failure fires
// onFailure(flag, kind) and then throws unless the flag reads true afterwards. An excused failure
// returns normally, so callers go on with whatever work left behind and their result variables
// need a sensible start value.
void TJFtpObject::Operation(const char* method, const char* kind, const std::function<void()>& work) {
  const std::string message = std::string("FTP.") + method + " error";
  // Reached when an event handler running inside work starts another operation on this object.
  // busy_ stays set here, as it belongs to the outer call.
  if (busy_) {
    Status(net::TStatusKind::Error, "protocol busy");
    throw EJThrow(kSocketError, message);
  }
  bool failed = false;
  busy_ = true;
  try {
    work();
  } catch (const EJException&) {
    // Script exceptions pass through unchanged, without onFailure and without the general message.
    // The flag has to be cleared first, or every later operation would be refused as busy.
    busy_ = false;
    throw;
  } catch (const std::exception&) {
    failed = true;
  }
  // Cleared before the events fire, so that a handler may itself start the next operation.
  busy_ = false;
  if (!kind) {
    if (failed) throw EJThrow(kSocketError, message);
    return;
  }
  if (!failed) {
    Fire("onSuccess", {TJValue::String(kind)});
    return;
  }
  // The flag is an object because the handler has to change it in place; its value is read once
  // Fire has returned, while holder still lists it.
  TJBooleanObject* ignore = NewObject<TJBooleanObject>(Engine());
  TJValueList holder;
  holder.AddObject(ignore);
  Fire("onFailure", {TJValue::Object(ignore), TJValue::String(kind)});
  if (!ignore->Value()) throw EJThrow(kSocketError, message);
}

std::string TJFtpObject::Arg(TJValueList* args, std::size_t index) {
  // Has to be called within the work of an Operation, which turns this exception into the method's
  // failure; evaluated outside the lambda it would bypass the events.
  if (ArgCount(args) <= index) throw net::ESocketFailure("missing argument");
  return args->Get(index).ToString().Std();
}

void TJFtpObject::DoConnect(TJValueList*, TJValue& result) {
  Operation("connect", nullptr, [&] { client_.Connect(); });
  result.SetObject(this);
}

void TJFtpObject::DoLogin(TJValueList* args, TJValue& result) {
  // Stored before the operation starts, so the credentials stay even if it fails or is refused as
  // busy. Arguments left out keep the earlier values.
  if (ArgCount(args) > 0) client_.user = args->Get(0).ToString().Std();
  if (ArgCount(args) > 1) client_.password = args->Get(1).ToString().Std();
  Operation("login", nullptr, [&] { client_.Connect(); });
  result.SetObject(this);
}

void TJFtpObject::DoQuit(TJValueList*, TJValue& result) {
  Operation("disconnect", nullptr, [&] { client_.Quit(); });
  result.SetObject(this);
}

void TJFtpObject::DoAbort(TJValueList*, TJValue& result) {
  // 4xx is accepted besides 2xx, since a server may first answer with 426 for the transfer it cut
  // off.
  Operation("abort", "cmdAbort", [&] { client_.Command("ABOR", {2, 4}); });
  result.SetObject(this);
}

void TJFtpObject::DoChangeDir(TJValueList* args, TJValue& result) {
  // The directory comes from the quoted part of the reply and is empty when nothing is quoted. A
  // refused command throws before the assignment, so the earlier value stays.
  Operation("changeDir", "cmdChangeDir", [&] { client_.currentDir = quoted(client_.Command("CWD " + Arg(args, 0), {2}).text); });
  result.SetObject(this);
}

void TJFtpObject::DoPrintWorkDir(TJValueList*, TJValue& result) {
  Operation("printWorkDir", "cmdCurrentDir", [&] { client_.currentDir = quoted(client_.Command("PWD", {2}).text); });
  // After an excused failure this is still the directory known before the call.
  result.SetString(TJString(client_.currentDir));
}

void TJFtpObject::DoMakeDir(TJValueList* args, TJValue& result) {
  Operation("makeDir", "cmdMakeDir", [&] { client_.Command("MKD " + Arg(args, 0), {2}); });
  result.SetObject(this);
}

void TJFtpObject::DoRemoveDir(TJValueList* args, TJValue& result) {
  Operation("removeDir", "cmdRemoveDir", [&] { client_.Command("RMD " + Arg(args, 0), {2}); });
  result.SetObject(this);
}

void TJFtpObject::DoDelete(TJValueList* args, TJValue& result) {
  Operation("delete", "cmdDelete", [&] { client_.Command("DELE " + Arg(args, 0), {2}); });
  result.SetObject(this);
}

void TJFtpObject::DoRename(TJValueList* args, TJValue& result) {
  Operation("rename", "cmdRename", [&] {
    // Read before anything is sent: a missing second argument must not leave the server with an
    // RNFR that no RNTO follows. RNFR itself is answered with 3xx, meaning that more is expected.
    const std::string to = Arg(args, 1);
    client_.Command("RNFR " + Arg(args, 0), {3});
    client_.Command("RNTO " + to, {2});
  });
  result.SetObject(this);
}

std::vector<net::TFtpEntry> TJFtpObject::Entries(const char* command) {
  // Gathered whole before it is split, as a received block may end in the middle of a line.
  std::string text;
  client_.Receive(command, [&text](std::string_view bytes) { text.append(bytes); });
  std::vector<net::TFtpEntry> entries;
  // One moment for the whole listing, so that entries without a date of their own agree.
  const double now = datetime::nowLocal();
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // The last line may lack its line feed; start then moves past the end and the loop stops. A CR
    // before the line feed is removed by the parsers.
    if (end == std::string::npos) end = text.size();
    const std::string_view line = std::string_view(text).substr(start, end - start);
    // Name listings need their own parser: Parse would find no known form in "my file.txt" and
    // leave the name empty.
    auto entry = std::string_view(command) == "NLST" ? net::TFtpEntry::ParseName(line, now) : net::TFtpEntry::Parse(line, now);
    if (entry) entries.push_back(*entry);
    start = end + 1;
  }
  return entries;
}

TJObject* TJFtpObject::Listing(const char* command) {
  TJValueList items;
  for (net::TFtpEntry& entry : Entries(command)) {
    auto* item = NewObject<TJFtpFilePropertyObject>(Engine());
    item->SetEntry(std::move(entry));
    items.AddObject(item);
  }
  return Engine()->NewArray(items);
}

void TJFtpObject::DoList(TJValueList*, TJValue& result) {
  TJObject* list = nullptr;
  Operation("list", "cmdList", [&] { list = Listing("LIST"); });
  // Null after an excused failure; result is then not touched.
  if (list) result.SetObject(list);
}

void TJFtpObject::DoNList(TJValueList*, TJValue& result) {
  TJObject* list = nullptr;
  Operation("nlist", "cmdNList", [&] { list = Listing("NLST"); });
  if (list) result.SetObject(list);
}

// Enters directory and lists it without a path argument, so the server's working directory is
// different after the call. Matching files are added first, then the subdirectories are walked
// depth first. The mask applies to files only; directories are entered whatever their name. Links
// are reported like files and not followed.
void TJFtpObject::FindFiles(const std::string& directory, const std::string& mask, bool recursive, std::vector<std::string>& out) {
  if (!directory.empty()) client_.Command("CWD " + directory, {2});
  // The slash is added only where missing: "/pub" gives "/pub/a.txt" and "/" gives "/a.txt".
  const std::string prefix = directory.empty() ? std::string() : (directory.back() == '/' ? directory : directory + "/");
  const std::vector<net::TFtpEntry> entries = Entries("LIST");
  for (const net::TFtpEntry& entry : entries) {
    if (entry.fileType != "d" && (mask.empty() || net::MatchesMask(entry.name, mask))) out.push_back(prefix + entry.name);
  }
  if (!recursive) return;
  for (const net::TFtpEntry& entry : entries) {
    // "." and ".." lead back to this directory and its parent; following them would never end.
    if (entry.fileType == "d" && entry.name != "." && entry.name != "..") FindFiles(prefix + entry.name, mask, true, out);
  }
}

void TJFtpObject::DoFindFiles(TJValueList* args, TJValue& result) {
  std::vector<std::string> found;
  Operation("findFiles", "cmdList", [&] {
    const std::string directory = Arg(args, 0);
    // The default "*.*" requires a dot in the name, while an explicitly empty mask lets every file
    // through.
    const std::string mask = ArgCount(args) > 1 ? args->Get(1).ToString().Std() : std::string("*.*");
    const bool recursive = ArgCount(args) > 2 && args->Get(2).ToBoolean();
    // Needed twice: to make a relative path absolute and to return at the end. Standing in
    // "/home", "logs" becomes "/home/logs"; standing in "/", it becomes "/logs".
    const std::string start = quoted(client_.Command("PWD", {2}).text);
    // Paths are absolute: the listing's prefix is where the walk stands.
    const std::string from = directory.empty() ? start : (directory.front() == '/' ? directory : (start == "/" ? "/" : start + "/") + directory);
    try {
      // The walk moves the server's working directory, so the way back is taken after a failure
      // too; otherwise later relative commands would run in some subdirectory.
      FindFiles(from, mask, recursive, found);
    } catch (...) {
      client_.Command("CWD " + start, {2});
      throw;
    }
    client_.Command("CWD " + start, {2});
  });
  // Made after an excused failure as well, then holding the paths found up to that point.
  auto* list = NewObject<TJStringsObject>(Engine());
  for (const std::string& path : found) list->List().add(path);
  result.SetObject(list);
}

void TJFtpObject::Download(const std::string& remote, const std::string& local, bool resume) {
  struct stat info {};
  // The size of the local file is the restart position: with 1000 bytes present the server is
  // asked to go on at 1000 and the data is appended there. A file that does not exist, or a plain
  // download, gives 0.
  const std::int64_t have = resume && stat(codepage::toUtf8(local).c_str(), &info) == 0 ? info.st_size : 0;
  net::TOutputFile file(local, resume ? net::TOutputFile::TMode::Append : net::TOutputFile::TMode::Replace);
  client_.Receive("RETR " + remote, [&file](std::string_view bytes) { file.Write(bytes); }, have);
  file.Close();
}

void TJFtpObject::DoDownload(TJValueList* args, TJValue& result) {
  Operation("download", "cmdDownload", [&] { Download(Arg(args, 0), Arg(args, 1), false); });
  result.SetObject(this);
}

void TJFtpObject::DoDownloadRestore(TJValueList* args, TJValue& result) {
  Operation("downloadRestore", "cmdDownRestore", [&] { Download(Arg(args, 0), Arg(args, 1), true); });
  result.SetObject(this);
}

// command is the complete line including any remote name. The local file is opened first, so a
// missing one fails before anything is sent.
void TJFtpObject::Upload(const std::string& command, const std::string& local, std::int64_t restart) {
  std::ifstream file(codepage::toUtf8(local), std::ios::binary);
  if (!file) throw net::ESocketFailure("upload file not found");
  client_.Send(command, [&file](std::string& block) {
    block.resize(kFileBlock);
    file.read(block.data(), static_cast<std::streamsize>(block.size()));
    // The last read comes up short and only gcount tells by how much: 300 KiB arrive as blocks of
    // 256 and 44, then an empty one whose false ends the transfer.
    block.resize(static_cast<std::size_t>(file.gcount()));
    // A read error also yields a short or empty block; without this check it would pass for the
    // end of the file and the upload would be cut short yet succeed.
    if (file.bad()) throw net::ESocketFailure("cannot read the upload file");
    return !block.empty();
  }, restart);
}

void TJFtpObject::DoUpload(TJValueList* args, TJValue& result) {
  // The script passes the local file first and the remote name second, the reverse of download.
  // The -1 means no restart position.
  Operation("upload", "cmdUpload", [&] { Upload("STOR " + Arg(args, 1), Arg(args, 0), -1); });
  result.SetObject(this);
}

void TJFtpObject::DoUploadAppend(TJValueList* args, TJValue& result) {
  Operation("uploadAppend", "cmdAppend", [&] { Upload("APPE " + Arg(args, 1), Arg(args, 0), -1); });
  result.SetObject(this);
}

void TJFtpObject::DoUploadRestore(TJValueList* args, TJValue& result) {
  Operation("uploadRestore", "cmdUpRestore", [&] {
    const std::int64_t position = ArgCount(args) > 2 ? args->Get(2).ToInteger() : 0;
    Upload("STOR " + Arg(args, 1), Arg(args, 0), position);
  });
  result.SetObject(this);
}

void TJFtpObject::DoUploadUnique(TJValueList* args, TJValue& result) {
  // STOU carries no name because the server chooses one. The kind equals that of upload, so a
  // handler cannot tell the two apart by it.
  Operation("uploadUnique", "cmdUpload", [&] { Upload("STOU", Arg(args, 0), -1); });
  result.SetObject(this);
}

void TJFtpObject::DoType(TJValueList* args, TJValue& result) {
  Operation("type", "cmdMode", [&] {
    const std::string kind = Arg(args, 0);
    // Anything but A or B in either letter case selects "I". The choice is stored before the
    // server is asked and stays even if TYPE is refused.
    client_.type = kind == "A" || kind == "a" ? "A" : kind == "B" || kind == "b" ? "B" : "I";
    client_.Command("TYPE " + client_.type, {2});
  });
  result.SetObject(this);
}

void TJFtpObject::DoReinitialize(TJValueList*, TJValue& result) {
  Operation("reinitialize", "cmdReInit", [&] { client_.Command("REIN", {2}); });
  result.SetObject(this);
}

void TJFtpObject::DoCommand(TJValueList* args, TJValue& result) {
  std::string before;
  Operation("command", "cmdDoCommand", [&] {
    const std::string line = Arg(args, 0);
    // The returned text is the reply that was current before this line went out, as SendOnly does
    // not read the new one.
    before = client_.lastReply;
    client_.SendOnly(line);
  });
  result.SetString(TJString(before));
}

}  // namespace scrivel
