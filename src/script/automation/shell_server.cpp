/*
 * Implements the shell object that scripts use to start programs, read and change the environment,
 * show message boxes, find folders and edit registry values. Members take their arguments from a
 * TServerCall, leave their answer in its result and return false on failure. Run and Exec share
 * one path: the command line is expanded, split into words and handed to TChildProcess. Exec also
 * wraps the running child in an object with three streams, which share ownership of it. Text from
 * scripts is in the code page and is converted to UTF-8 wherever the system is called, then back
 * for results.
 */
#include "script/automation/shell_server.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "script/automation/collection_server.h"
#include "script/automation/text_stream_server.h"
#include "script/automation/user_folders.h"
#include "script/core/code_page.h"
#include "script/core/host_services.h"
#include "script/ext/registry_store.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace scrivel::automation {
namespace {

// Every entry of the environment as a code-page "NAME=value".
std::vector<std::string> EnvironmentEntries() {
  std::vector<std::string> out;
  // The array itself may be null when the environment has been cleared, hence the test of e before
  // *e.
  for (char** e = environ; e && *e; ++e) out.push_back(codepage::fromUtf8(*e));
  return out;
}

// An unset variable and one set to nothing both give empty text.
std::string Variable(const std::string& name) {
  const char* value = std::getenv(codepage::toUtf8(name).c_str());
  return value ? codepage::fromUtf8(value) : std::string();
}

// Run starts its program without pipes, Exec with them. Both treat a null result as failure.
std::unique_ptr<TChildProcess> StartCommand(const std::string& command, bool pipes) {
  return TChildProcess::Start(TShellServer::CommandArguments(command), pipes);
}

// A registry name "ROOT\key\value": the key path with its root spelled out, and the value
// name (empty when the name ends with "\", which names the key itself).
struct RegistryName {
  std::string key;
  std::string value;
  bool namesKey;
};

// "HKCU\Software\App\Name" gives the key "HKEY_CURRENT_USER\Software\App" and the value "Name".
// "HKCU\Software\" gives the key "HKEY_CURRENT_USER\Software", an empty value and namesKey set.
// Forward slashes separate as well, and a root that is not one of the short names stays as
// written.
RegistryName SplitRegistryName(const std::string& name) {
  static const struct {
    const char* shortName;
    const char* longName;
  } roots[] = {{"HKCU", "HKEY_CURRENT_USER"},   {"HKLM", "HKEY_LOCAL_MACHINE"}, {"HKCR", "HKEY_CLASSES_ROOT"},
               {"HKU", "HKEY_USERS"},           {"HKCC", "HKEY_CURRENT_CONFIG"}};
  RegistryName out;
  const std::size_t cut = name.find_last_of("\\/");
  out.namesKey = cut == name.size() - 1;
  out.key = cut == std::string::npos ? std::string() : name.substr(0, cut);
  out.value = cut == std::string::npos ? name : name.substr(cut + 1);
  const std::size_t first = out.key.find_first_of("\\/");
  // A copy, so the comparisons below keep working on the original root after out.key has been
  // rewritten.
  const std::string root = out.key.substr(0, first);
  for (const auto& r : roots) {
    if (EqualsIgnoringCase(root, r.shortName)) out.key = r.longName + out.key.substr(root.size());
  }
  return out;
}

TVariantList ToTexts(const std::vector<std::string>& texts) {
  TVariantList out;
  for (const std::string& t : texts) out.push_back(TVariant::String(t));
  return out;
}

}  // namespace

// Scans from one "%" to the next and looks up the text between them. With HOME set to "/home/u",
// "100% of %HOME%" first tries the name " of ", finds nothing and copies "% of "; the second "%"
// then opens HOME, giving "100% of /home/u".
std::string TShellServer::ExpandEnvironment(const std::string& text) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t open = text.find('%', i);
    // Without an opening "%" this is npos too, so the single test below covers both a missing and
    // a lone "%".
    const std::size_t close = open == std::string::npos ? open : text.find('%', open + 1);
    if (close == std::string::npos) break;
    out.append(text, i, open - i);
    const std::string name = text.substr(open + 1, close - open - 1);
    // An empty name is never looked up, so "%%" stays as it is.
    const char* value = name.empty() ? nullptr : std::getenv(codepage::toUtf8(name).c_str());
    if (value) {
      out += codepage::fromUtf8(value);
      // Continues behind the closing "%", so a "%" inside the inserted value is not expanded
      // again.
      i = close + 1;
    } else {
      // The closing "%" may open the next name.
      out.append(text, open, close - open);
      i = close;
    }
  }
  out.append(text, i, std::string::npos);
  return out;
}

std::vector<std::string> TShellServer::CommandArguments(const std::string& command) {
  // Expansion comes before splitting, so spaces inside a variable's value take part in the
  // division into words.
  std::vector<std::string> argv = SplitCommandLine(codepage::toUtf8(ExpandEnvironment(command)));
  // Only a command of one word can be a document or an address. An empty list is returned as it
  // is.
  if (argv.size() != 1) return argv;
  const std::string& target = argv[0];
  std::error_code ec;
  // A regular file without execute permission counts as a document. A relative name is looked up
  // from the current directory, and an error in the check counts as no document.
  const bool document = std::filesystem::is_regular_file(target, ec) && access(target.c_str(), X_OK) != 0;
  // target refers to an element of argv, so it must not be used once the insertion has moved the
  // elements.
  if (document || target.find("://") != std::string::npos) argv.insert(argv.begin(), "xdg-open");
  return argv;
}

const TShellServer::Table& TShellServer::MemberTable() {
  using S = TShellServer;
  // Built at the first use and shared by all instances; it holds member pointers and no state of
  // an object.
  static const Table table{{
      {"Run", Style::Method, &S::Run},
      {"Exec", Style::Method, &S::Exec},
      {"Environment", Style::Property, &S::Environment},
      {"ExpandEnvironmentStrings", Style::Method, &S::ExpandEnvironmentStrings},
      {"Popup", Style::Method, &S::Popup},
      {"SpecialFolders", Style::Property, &S::SpecialFolders},
      {"CurrentDirectory", Style::Property, &S::CurrentDirectory},
      {"RegRead", Style::Method, &S::RegRead},
      {"RegWrite", Style::Method, &S::RegWrite},
      {"RegDelete", Style::Method, &S::RegDelete},
  }};
  return table;
}

// Run(command, window style, wait): the exit status when waiting, otherwise 0.
bool TShellServer::Run(TServerCall& call) {
  std::unique_ptr<TChildProcess> child = StartCommand(call.Text(0), false);
  if (!child) return false;
  // Waiting is off unless the third argument asks for it. Without it, 0 says only that the program
  // was started, not that it succeeded.
  call.result = TVariant::Integer(call.Flag(2, false) ? child->Wait() : 0);
  return true;
}

// The returned object takes over the child, and scripts follow the program through it.
bool TShellServer::Exec(TServerCall& call) {
  std::unique_ptr<TChildProcess> child = StartCommand(call.Text(0), true);
  if (!child) return false;
  call.result = TVariant::Dispatch(TServerRef(new TScriptExecServer(std::move(child))));
  return true;
}

// Every environment type ("PROCESS", "SYSTEM", "USER", "VOLATILE") is the process's own.
bool TShellServer::Environment(TServerCall& call) {
  if (call.IsPut()) return false;
  const TServerRef environment(new TEnvironmentServer);
  // A single argument can only be the environment type, which makes no difference, so the whole
  // environment is returned.
  if (call.Count() <= 1) {
    call.result = TVariant::Dispatch(environment);
    return true;
  }
  // The type is dropped and the rest goes to the environment's default member: for ("PROCESS",
  // "PATH") it receives just "PATH" and answers with that variable's value.
  return environment->Invoke(kDefaultMember, TInvokeKind::MethodOrGet, call.args.subspan(1), call.result);
}

bool TShellServer::ExpandEnvironmentStrings(TServerCall& call) {
  call.result = TVariant::String(ExpandEnvironment(call.Text(0)));
  return true;
}

// Popup(text, seconds to wait, title, type): the answer number of the message box. The
// host's message boxes do not close by themselves, so the waiting time is not used.
bool TShellServer::Popup(TServerCall& call) {
  std::string caption = call.Text(2);
  // A missing title and an empty one are treated alike.
  if (caption.empty()) caption = host_.Dialogs().ApplicationTitle();
  const MessageAnswer answer =
      host_.Dialogs().ShowMessageBox({call.Text(0), caption, static_cast<std::int32_t>(call.Integer(3))});
  call.result = TVariant::Integer(static_cast<std::int32_t>(answer));
  return true;
}

// With a name the result is that folder's path; without one it is a collection of all the folders
// listed here.
bool TShellServer::SpecialFolders(TServerCall& call) {
  if (call.IsPut()) return false;
  if (call.Count() > 0) {
    call.result = TVariant::String(SpecialFolder(call.Text(0)));
    return true;
  }
  static const char* const names[] = {"AllUsersDesktop", "AllUsersStartMenu", "AllUsersPrograms", "AllUsersStartup",
                                      "Desktop",         "Fonts",             "MyDocuments",      "Programs",
                                      "StartMenu",       "Startup",           "Templates",        "AppData"};
  TVariantList folders;
  std::vector<std::string> keys;
  for (const char* name : names) {
    // Paths and names are added in step, so each path stays under its own key.
    folders.push_back(TVariant::String(SpecialFolder(name)));
    keys.emplace_back(name);
  }
  call.result = TVariant::Dispatch(TServerRef(new TCollectionServer(std::move(folders), std::move(keys))));
  return true;
}

// The directory belongs to the whole process: a change also affects relative names in later
// commands and the programs started from then on. The error-code overloads turn a failure into
// false instead of an exception.
bool TShellServer::CurrentDirectory(TServerCall& call) {
  std::error_code ec;
  if (call.IsPut()) {
    std::filesystem::current_path(codepage::toUtf8(call.Text(0)), ec);
    return !ec;
  }
  const auto here = std::filesystem::current_path(ec);
  if (ec) return false;
  call.result = TVariant::String(codepage::fromUtf8(here.string()));
  return true;
}

// RegRead(name): a string, a number, the items of a multi-string or the bytes of a binary
// value.
bool TShellServer::RegRead(TServerCall& call) {
  const RegistryName name = SplitRegistryName(call.Text(0));
  try {
    const auto value = TRegistryStore().ReadValue(name.key, name.value);
    // A value that does not exist fails just as a registry error does.
    if (!value) return false;
    using Type = TRegistryValue::Type;
    switch (value->type) {
      case Type::String:
      case Type::ExpandString: call.result = TVariant::String(value->data); break;
      // The value is taken as unsigned, so 0xFFFFFFFF reads as 4294967295 and not as -1.
      case Type::DWord: call.result = TVariant::Whole(static_cast<std::uint32_t>(value->number)); break;
      // A double holds whole numbers exactly up to 2^53; larger ones are rounded.
      case Type::QWord: call.result = TVariant::Double(static_cast<double>(value->number)); break;
      case Type::MultiString: {
        TVariantList items;
        std::size_t start = 0;
        // Each item ends with a zero byte: "a", zero, "b", zero gives "a" and "b". Text behind the
        // last zero byte would not become an item.
        for (std::size_t end; (end = value->data.find('\0', start)) != std::string::npos; start = end + 1)
          items.push_back(TVariant::String(value->data.substr(start, end - start)));
        call.result = TVariant::Dispatch(TServerRef(new TCollectionServer(std::move(items))));
        break;
      }
      case Type::Binary: {
        TVariantList bytes;
        // The unsigned loop variable makes the items 0 to 255.
        for (unsigned char b : value->data) bytes.push_back(TVariant::Integer(b));
        call.result = TVariant::Dispatch(TServerRef(new TCollectionServer(std::move(bytes))));
        break;
      }
    }
    return true;
  } catch (const TRegistryError&) {
    return false;
  }
}

// RegWrite(name, value, type): "REG_SZ" (the default), "REG_EXPAND_SZ", "REG_DWORD" or
// "REG_BINARY" (an integer stored as its four bytes).
bool TShellServer::RegWrite(TServerCall& call) {
  const RegistryName name = SplitRegistryName(call.Text(0));
  const std::string type = call.Has(2) ? call.Text(2) : "REG_SZ";
  TRegistryValue value;
  if (EqualsIgnoringCase(type, "REG_SZ")) {
    value = TRegistryValue::Text(call.Text(1));
  } else if (EqualsIgnoringCase(type, "REG_EXPAND_SZ")) {
    value = {TRegistryValue::Type::ExpandString, call.Text(1), 0};
  } else if (EqualsIgnoringCase(type, "REG_DWORD")) {
    // Negative numbers wrap to 32 bits: -1 is stored as 4294967295.
    value = {TRegistryValue::Type::DWord, {}, static_cast<std::uint32_t>(call.Integer(1))};
  } else if (EqualsIgnoringCase(type, "REG_BINARY")) {
    const auto n = static_cast<std::uint32_t>(call.Integer(1));
    std::string bytes;
    // The lowest byte comes first, whatever the machine's own order: 258 is stored as the bytes 2,
    // 1, 0, 0.
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>((n >> (8 * i)) & 0xFF);
    value = {TRegistryValue::Type::Binary, bytes, 0};
  } else {
    // An unknown type is refused before the store is opened, so nothing is written.
    return false;
  }
  try {
    TRegistryStore store;
    // A name that ends with a separator creates the key first and then writes the value with the
    // empty name.
    if (name.namesKey) store.CreateKey(name.key);
    store.WriteValue(name.key, name.value, value);
    return true;
  } catch (const TRegistryError&) {
    return false;
  }
}

// RegDelete(name): a value, or a key without subkeys when the name ends with "\".
bool TShellServer::RegDelete(TServerCall& call) {
  const RegistryName name = SplitRegistryName(call.Text(0));
  try {
    TRegistryStore store;
    return name.namesKey ? store.DeleteKey(name.key, TKeyDeletion::EmptyOnly) : store.DeleteValue(name.key, name.value);
  } catch (const TRegistryError&) {
    return false;
  }
}

// ---- Exec

TScriptExecServer::TScriptExecServer(std::unique_ptr<TChildProcess> started) : child_(std::move(started)) {
  // The stream callbacks capture this shared pointer and not the object itself, because a script
  // may keep StdOut after it has dropped the object that Exec returned.
  std::shared_ptr<TChildProcess> child = child_;
  auto reader = [child](TChildProcess::Stream stream) {
    return TServerRef(TTextStreamServer::Reader([child, stream](std::string& buffer) {
      return child->Read(stream, buffer);
    }));
  };
  out_ = reader(TChildProcess::kOut);
  err_ = reader(TChildProcess::kErr);
  in_ = TServerRef(TTextStreamServer::Writer([child](const std::string& text) { return child->WriteInput(text); }));
}

const TScriptExecServer::Table& TScriptExecServer::MemberTable() {
  using S = TScriptExecServer;
  static const Table table{{
      {"StdOut", Style::Property, &S::StdOut},
      {"StdErr", Style::Property, &S::StdErr},
      {"StdIn", Style::Property, &S::StdIn},
      {"Status", Style::Property, &S::Status},
      {"ExitCode", Style::Property, &S::ExitCode},
      {"ProcessID", Style::Property, &S::ProcessID},
      {"Terminate", Style::Method, &S::Terminate},
  }};
  return table;
}

bool TScriptExecServer::StdOut(TServerCall& call) {
  call.result = TVariant::Dispatch(out_);
  // Assignment is refused through the return value, here and in the other properties of this
  // class.
  return !call.IsPut();
}

bool TScriptExecServer::StdErr(TServerCall& call) {
  call.result = TVariant::Dispatch(err_);
  return !call.IsPut();
}

bool TScriptExecServer::StdIn(TServerCall& call) {
  call.result = TVariant::Dispatch(in_);
  return !call.IsPut();
}

// 0 while the program runs, 1 once it has ended.
bool TScriptExecServer::Status(TServerCall& call) {
  call.result = TVariant::Integer(child_->Finished() ? 1 : 0);
  return !call.IsPut();
}

// The exit status once the program has ended, 0 before.
bool TScriptExecServer::ExitCode(TServerCall& call) {
  // An ended program may also have the status 0, so a script needs Status to tell the two cases
  // apart.
  call.result = TVariant::Integer(child_->Finished() ? child_->ExitCode() : 0);
  return !call.IsPut();
}

bool TScriptExecServer::ProcessID(TServerCall& call) {
  call.result = TVariant::Integer(child_->Pid());
  return !call.IsPut();
}

bool TScriptExecServer::Terminate(TServerCall&) {
  // True says only that the request was made; Status tells whether the program has ended.
  child_->Terminate();
  return true;
}

// ---- Environment

const TEnvironmentServer::Table& TEnvironmentServer::MemberTable() {
  using S = TEnvironmentServer;
  static const Table table{{
                               {"Item", Style::Property, &S::Item},
                               {"Count", Style::Property, &S::Count},
                               {"Remove", Style::Method, &S::Remove},
                           },
                           0};
  return table;
}

// Walks over a snapshot taken at this moment; variables set or removed later do not appear in it.
std::unique_ptr<TEnumeration> TEnvironmentServer::Enumerate() {
  return TServerRef(new TCollectionServer(ToTexts(EnvironmentEntries())))->Enumerate();
}

bool TEnvironmentServer::Item(TServerCall& call) {
  if (call.Count() == 0) return false;
  const std::string name = codepage::toUtf8(call.Text(0));
  // "=" separates the name from the value in an environment entry, so it cannot be part of a name.
  // setenv would reject such a name and an empty one.
  if (name.empty() || name.find('=') != std::string::npos) return false;
  // An assignment needs both name and value and replaces an existing value. Empty text leaves the
  // variable set but empty; only Remove takes it away. Programs started later inherit the change.
  if (call.IsPut()) return call.Count() >= 2 && setenv(name.c_str(), codepage::toUtf8(call.Text(1)).c_str(), 1) == 0;
  call.result = TVariant::String(Variable(call.Text(0)));
  return true;
}

bool TEnvironmentServer::Count(TServerCall& call) {
  call.result = TVariant::Integer(static_cast<std::int32_t>(EnvironmentEntries().size()));
  return !call.IsPut();
}

// Removing a variable that is not set succeeds, as unsetenv reports no error for it.
bool TEnvironmentServer::Remove(TServerCall& call) {
  const std::string name = codepage::toUtf8(call.Text(0));
  return !name.empty() && name.find('=') == std::string::npos && unsetenv(name.c_str()) == 0;
}

}  // namespace scrivel::automation
