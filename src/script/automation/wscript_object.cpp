/*
 * Gives scripts the WScript object with its arguments, its standard streams and its calls for
 * automation objects, message boxes, exit and sleep. Each class publishes static tables that map
 * script names to member functions. A parent creates its children in its constructor, holds one
 * counted reference to each and gives it back in its destructor. The streams do no input or output
 * themselves: Connect hands them callbacks, and without one a write is dropped while a read
 * throws. Fill sorts the arguments of a run into the full list and its named and unnamed parts.
 */
#include "script/automation/wscript_object.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "script/automation/activex_object.h"
#include "script/core/base_engine.h"
#include "script/core/code_page.h"
#include "script/core/error_names.h"
#include "script/core/host_services.h"

namespace scrivel {
namespace {

// A "/name:value" argument: the name has no colon, the value may be empty.
bool SplitNamed(std::string_view text, std::string_view& name, std::string_view& value) {
  // The shortest match is three characters, "/a:", which gives the name a and an empty value;
  // "/abc" and "/:x" are refused. Only the first colon splits, so "/out:c:x" gives out and "c:x".
  // Both results are views into the text and must not outlive it, and they stay untouched when the
  // answer is false.
  if (text.size() < 3 || text[0] != '/') return false;
  const std::size_t colon = text.find(':', 1);
  if (colon == std::string_view::npos || colon == 1) return false;
  name = text.substr(1, colon - 1);
  value = text.substr(colon + 1);
  return true;
}

std::filesystem::path Executable() {
  // On Linux this link names the running program. The overload with an error code returns an empty
  // path on failure instead of throwing into the script.
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/exe", ec);
}

// The ActiveXObject given first, or null.
TJActiveXObject* AutomationArgument(TJValueList* args) {
  const TJValue& v = ArgOrUndefined(args, 0);
  // The tag test is what makes the cast below valid, since static_cast checks nothing at run time.
  // The object test must come first because the tag is read through the object pointer.
  if (!v.IsObject() || v.ObjectValue()->Tag() != TJObjectTag::Automation) return nullptr;
  return static_cast<TJActiveXObject*>(v.ObjectValue());
}

// Creates a child object and takes a reference on behalf of its parent. Every use needs one
// matching Release in the parent's destructor.
template <class T>
T* OwnedChild(TJBaseEngine* engine) {
  T* o = NewObject<T>(engine, nullptr, TJRegistration::Unregistered);
  o->AddRef();
  return o;
}

}  // namespace

// ---- Arguments

TJWshArgumentsObject::TJWshArgumentsObject(TJBaseEngine* engine, TJValueList* args)
    : TJArrayObject(engine, nullptr),
      named_(OwnedChild<TJWshNamedObject>(engine)),
      unnamed_(OwnedChild<TJWshUnnamedObject>(engine)) {
  SetClassName("WshArguments");
}

TJWshArgumentsObject::~TJWshArgumentsObject() {
  // Gives back the references taken by OwnedChild. The parts are released rather than deleted
  // because other holders may still count on them.
  named_->Release();
  unnamed_->Release();
}

const TJPropertyTable* TJWshArgumentsObject::Properties() const {
  using T = TJWshArgumentsObject;
  // Built on the first call and shared by all instances. The array's own table is passed along as
  // the second part, so the entries here add to the array's properties.
  static const TJPropertyTable table{{prop::Object<T>("Named", &T::Named), prop::Object<T>("Unnamed", &T::Unnamed),
                                      prop::Integer<T>("Count", &T::Count)},
                                     TJArrayObject::Properties()};
  return &table;
}

const TJMethodTable* TJWshArgumentsObject::Methods() const {
  static const TJMethodTable table{{
                                       {"Item", &TJWshArgumentsObject::DoItem},
                                       {"ShowUsage", &TJWshArgumentsObject::DoShowUsage},
                                   },
                                   TJArrayObject::Methods()};
  return &table;
}

TJObject* TJWshArgumentsObject::Named() const { return named_; }
TJObject* TJWshArgumentsObject::Unnamed() const { return unnamed_; }

// Every argument enters the full list and exactly one of the two parts. For "/out:a.txt" and
// "b.txt" the full list has two elements, Named has out with the value "a.txt", and Unnamed has
// "b.txt" at index 0. The part objects are emptied and refilled, not replaced, so references to
// them stay good across runs.
void TJWshArgumentsObject::Fill(const TJValueList& arguments) {
  Elements().Clear();
  named_->Clear();
  unnamed_->Elements().Clear();
  for (std::size_t i = 0; i < arguments.Count(); ++i) {
    const TJValue& a = arguments.Get(i);
    Elements().Add(a);
    std::string_view name, value;
    // The string test guards StrValue; a value of another type goes to the unnamed part as it is.
    // The name and value are views into the argument, hence the copies made for the member.
    if (a.IsString() && SplitNamed(a.StrValue().View(), name, value))
      named_->Add(TJString(std::string(name)), TJString(std::string(value)));
    else
      unnamed_->Elements().Add(a);
  }
}

// Item(i) is the element access a[ToString(i)]; null without an argument.
void TJWshArgumentsObject::DoItem(TJValueList* args, TJValue& result) {
  if (ArgCount(args) == 0) return result.SetNull();
  GetMember(args->Get(0).ToString(), TJIndexMode::Index, result);
}

// ---- Named

TJWshNamedObject::TJWshNamedObject(TJBaseEngine* engine, TJValueList* args) : TJObject(engine) {
  SetClassName("WshNamed");
}

const TJPropertyTable* TJWshNamedObject::Properties() const {
  using T = TJWshNamedObject;
  // Both names read the same counter, so they cannot disagree.
  static const TJPropertyTable table{prop::Integer<T>("Length", &T::Count), prop::Integer<T>("Count", &T::Count)};
  return &table;
}

const TJMethodTable* TJWshNamedObject::Methods() const {
  static const TJMethodTable table{{
                                       {"Exists", &TJWshNamedObject::DoExists},
                                       {"Item", &TJWshNamedObject::DoItem},
                                   },
                                   TJObject::Methods()};
  return &table;
}

void TJWshNamedObject::Clear() {
  // The counter is kept apart from the members, so the two must be reset together.
  ClearDataMembers();
  count_ = 0;
}

// A repeated name overwrites its value without being counted again: "/a:1" and "/a:2" leave a as
// "2" and a count of 1. The lookup has to precede DefineMember, after which the name would be
// found in any case.
void TJWshNamedObject::Add(const TJString& name, const TJString& value) {
  const TJValue* existing = Members().Get(name);
  if (!existing || !existing->IsString()) ++count_;
  DefineMember(name, TJValue::String(value));
}

void TJWshNamedObject::DoExists(TJValueList* args, TJValue& result) {
  // Only string members count as arguments, the same test that Add and DoItem use. A call without
  // a name answers false.
  const TJValue* value = ArgCount(args) > 0 ? Members().Get(args->Get(0).ToString()) : nullptr;
  result.SetBool(value && value->IsString());
}

void TJWshNamedObject::DoItem(TJValueList* args, TJValue& result) {
  if (ArgCount(args) == 0) return result.SetNull();
  const TJString name = args->Get(0).ToString();
  const TJValue* value = Members().Get(name);
  // An unknown name is an error carrying that name, whereas a call without any argument gives
  // null. Scripts can ask Exists first to avoid the error.
  if (!value || !value->IsString()) throw EJThrow(errors::kKeyError, name.Std());
  result = *value;
}

// ---- Unnamed

TJWshUnnamedObject::TJWshUnnamedObject(TJBaseEngine* engine, TJValueList* args) : TJArrayObject(engine, nullptr) {
  SetClassName("WshUnnamed");
}

const TJPropertyTable* TJWshUnnamedObject::Properties() const {
  using T = TJWshUnnamedObject;
  static const TJPropertyTable table{{prop::Integer<T>("Count", &T::Count)}, TJArrayObject::Properties()};
  return &table;
}

const TJMethodTable* TJWshUnnamedObject::Methods() const {
  static const TJMethodTable table{{{"Item", &TJWshUnnamedObject::DoItem}}, TJArrayObject::Methods()};
  return &table;
}

void TJWshUnnamedObject::DoItem(TJValueList* args, TJValue& result) {
  // Positions count the unnamed arguments alone. After "/a:1" and "x", Item(0) is "x" here but
  // "/a:1" in the full list.
  if (ArgCount(args) == 0) return result.SetNull();
  GetMember(args->Get(0).ToString(), TJIndexMode::Index, result);
}

// ---- streams

TJWshWriteStreamObject::TJWshWriteStreamObject(TJBaseEngine* engine, TJValueList* args) : TJObject(engine) {
  SetClassName("WshWriteStream");
}

const TJPropertyTable* TJWshWriteStreamObject::Properties() const {
  using T = TJWshWriteStreamObject;
  static const TJPropertyTable table{prop::Integer<T>("Column", &T::Column), prop::Integer<T>("Line", &T::Line)};
  return &table;
}

const TJMethodTable* TJWshWriteStreamObject::Methods() const {
  using T = TJWshWriteStreamObject;
  static const TJMethodTable table{{
                                       {"Write", &T::DoWrite},
                                       {"WriteLine", &T::DoWriteLine},
                                       {"WriteBlankLines", &T::DoWriteBlankLines},
                                       {"Close", &T::DoClose},
                                   },
                                   TJObject::Methods()};
  return &table;
}

// The single way out for all writing methods. A stream that was never connected, or was given an
// empty function, swallows the text without an error.
void TJWshWriteStreamObject::Put(std::string_view text) {
  if (sink_) sink_(text);
}

void TJWshWriteStreamObject::DoWrite(TJValueList* args, TJValue&) {
  // The local string keeps the bytes alive while the sink works on a view of them. Empty text
  // causes no sink call.
  const TJString text = ArgOrUndefined(args, 0).ToString();
  if (!text.View().empty()) Put(text.View());
}

void TJWshWriteStreamObject::DoWriteLine(TJValueList* args, TJValue&) {
  // Text and line end go out in one sink call, so a sink receives the line whole. The end is a
  // carriage return and line feed on every platform.
  Put(ArgCount(args) == 0 ? std::string("\r\n") : args->Get(0).ToString().Std() + "\r\n");
}

void TJWshWriteStreamObject::DoWriteBlankLines(TJValueList* args, TJValue&) {
  // One sink call for each line; zero or a negative number writes nothing.
  for (std::int32_t n = ArgOrUndefined(args, 0).ToInteger(); n > 0; --n) Put("\r\n");
}

TJWshReadStreamObject::TJWshReadStreamObject(TJBaseEngine* engine, TJValueList* args) : TJObject(engine) {
  SetClassName("WshReadStream");
}

const TJPropertyTable* TJWshReadStreamObject::Properties() const {
  using T = TJWshReadStreamObject;
  static const TJPropertyTable table{prop::Boolean<T>("AtEndOfLine", &T::AtEndOfLine),
                                     prop::Integer<T>("Column", &T::Column), prop::Integer<T>("Line", &T::Line)};
  return &table;
}

const TJMethodTable* TJWshReadStreamObject::Methods() const {
  using T = TJWshReadStreamObject;
  static const TJMethodTable table{{
                                       {"Read", &T::DoRead},
                                       {"ReadAll", &T::DoReadAll},
                                       {"ReadLine", &T::DoReadLine},
                                       {"Skip", &T::DoNothing},
                                       {"SkipLine", &T::DoNothing},
                                       {"Close", &T::DoNothing},
                                   },
                                   TJObject::Methods()};
  return &table;
}

// Common path of the three reading methods. A true line flag asks the source for one line, and a
// count of -1 sets no limit. A missing source and a source that returns false end in the same
// script error, and the result is set only on success.
void TJWshReadStreamObject::Request(bool line, int count, TJValue& result) {
  std::string text;
  if (!source_ || !source_(text, line, count)) throw EJThrow(errors::kFileError, "read error: STDIN");
  result.SetString(TJString(text));
}

void TJWshReadStreamObject::DoRead(TJValueList* args, TJValue& result) {
  const int count = ArgCount(args) == 0 ? -1 : args->Get(0).ToInteger();
  Request(false, count, result);
  // A negative count, given or defaulted, means no limit, so the text stays as the source
  // delivered it.
  if (count < 0) return;
  // At most `count` characters of the code page.
  const std::string_view text = result.StrValue().View();
  // The limit counts characters while substr counts bytes, so byteOffset converts it; cutting at
  // the bare number could split a multi-byte character. With two-byte characters a count of 2
  // keeps four bytes. The copy is complete before SetString replaces the string that the view
  // points into.
  result.SetString(TJString(std::string(text.substr(0, codepage::byteOffset(text, static_cast<std::size_t>(count))))));
}

void TJWshReadStreamObject::DoReadAll(TJValueList*, TJValue& result) { Request(false, -1, result); }

void TJWshReadStreamObject::DoReadLine(TJValueList*, TJValue& result) { Request(true, -1, result); }

// ---- WScript

TJWScriptObject::TJWScriptObject(TJBaseEngine* engine, TJValueList* args)
    : TJObject(engine),
      arguments_(OwnedChild<TJWshArgumentsObject>(engine)),
      stdOut_(OwnedChild<TJWshWriteStreamObject>(engine)),
      stdErr_(OwnedChild<TJWshWriteStreamObject>(engine)),
      stdIn_(OwnedChild<TJWshReadStreamObject>(engine)) {
  SetClassName("WScript");
}

TJWScriptObject::~TJWScriptObject() {
  // The casts give the list a single element type. Each child gets the one Release that matches
  // its OwnedChild call.
  for (TJObject* o : {static_cast<TJObject*>(arguments_), static_cast<TJObject*>(stdOut_),
                      static_cast<TJObject*>(stdErr_), static_cast<TJObject*>(stdIn_)})
    o->Release();
}

void TJWScriptObject::Connect(TJWshWriteStreamObject::Sink out, TJWshWriteStreamObject::Sink err,
                              TJWshReadStreamObject::Source in) {
  stdOut_->Connect(std::move(out));
  stdErr_->Connect(std::move(err));
  stdIn_->Connect(std::move(in));
}

const TJPropertyTable* TJWScriptObject::Properties() const {
  using T = TJWScriptObject;
  // Interactive is the only entry with a setter; the others are given a getter alone.
  static const TJPropertyTable table{
      prop::Object<T>("Arguments", &T::Arguments),
      prop::String<T>("FullName", &T::FullName),
      prop::Boolean<T>("Interactive", &T::Interactive, &T::SetInteractive),
      prop::String<T>("Name", &T::Name),
      prop::String<T>("Path", &T::Path),
      prop::String<T>("ScriptFullName", &T::ScriptFullName),
      prop::String<T>("ScriptName", &T::ScriptName),
      prop::Object<T>("StdErr", &T::StdErr),
      prop::Object<T>("StdIn", &T::StdIn),
      prop::Object<T>("StdOut", &T::StdOut),
      prop::String<T>("Version", &T::Version),
  };
  return &table;
}

const TJMethodTable* TJWScriptObject::Methods() const {
  using T = TJWScriptObject;
  static const TJMethodTable table{{
                                       {"CreateObject", &T::DoCreateObject},
                                       {"ConnectObject", &T::DoConnectObject},
                                       {"DisconnectObject", &T::DoDisconnectObject},
                                       {"Echo", &T::DoEcho},
                                       {"GetObject", &T::DoGetObject},
                                       {"Quit", &T::DoQuit},
                                       {"Sleep", &T::DoSleep},
                                   },
                                   TJObject::Methods()};
  return &table;
}

// The path bytes are taken as UTF-8 and converted, because script strings hold code-page text.
std::string TJWScriptObject::FullName() const { return codepage::fromUtf8(Executable().string()); }

std::string TJWScriptObject::Name() const { return codepage::fromUtf8(Executable().filename().string()); }

// The folder comes with a closing slash, so a script can append a file name directly: for
// /opt/app/run this is "/opt/app/", and Name gives "run".
std::string TJWScriptObject::Path() const { return codepage::fromUtf8(Executable().parent_path().string()) + "/"; }

void TJWScriptObject::DoCreateObject(TJValueList* args, TJValue& result) {
  // The argument list is passed on unchanged and nothing is checked here, so bad arguments are
  // left to the constructor of the automation object.
  result.SetObject(NewObject<TJActiveXObject>(Engine(), args));
}

void TJWScriptObject::DoConnectObject(TJValueList* args, TJValue&) {
  // A first argument that is no automation object, or a missing second one, makes the call do
  // nothing, without an error.
  if (TJActiveXObject* o = AutomationArgument(args); o && ArgCount(args) >= 2) o->ConnectEvents(args->Get(1).ToString().Std());
}

void TJWScriptObject::DoDisconnectObject(TJValueList* args, TJValue&) {
  if (TJActiveXObject* o = AutomationArgument(args)) o->DisconnectEvents();
}

// The texts of all arguments, each followed by a blank, trailing blanks removed.
void TJWScriptObject::DoEcho(TJValueList* args, TJValue&) {
  std::string text;
  // The blank removal that follows also takes blanks that belong to the last argument: "a" and "b
  // " show as "a b". Without arguments the box is shown with empty text.
  for (std::size_t i = 0; i < ArgCount(args); ++i) text += args->Get(i).ToString().Std() + " ";
  while (!text.empty() && text.back() == ' ') text.pop_back();
  TDialogServices& dialogs = Engine()->Host().Dialogs();
  dialogs.ShowMessageBox({text, dialogs.ApplicationTitle(), 0});
}

// Leaves by exception, so the call does not return; the exit code travels in the EJExit to whoever
// catches it.
void TJWScriptObject::DoQuit(TJValueList* args, TJValue&) { throw EJExit(ArgOrUndefined(args, 0).ToInteger()); }

void TJWScriptObject::DoSleep(TJValueList* args, TJValue&) {
  const std::int32_t ms = ArgOrUndefined(args, 0).ToInteger();
  // Blocks the calling thread for the whole time. Zero and negative values return at once.
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace scrivel
