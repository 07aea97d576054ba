/*
 * Shows the host's file and folder choosers and hands the chosen paths to the script. Each chooser
 * method goes through Show, which builds a request from the arguments and the filter lines;
 * ShowForOne then reduces the answer to a single path. The filter list is a script object of its
 * own that this one holds, so its pointer is cleared both on release and when the list dies first.
 */
#include "script/ext/dialog_object.h"

#include "script/core/base_engine.h"
#include "script/core/host_services.h"
#include "script/core/member_table.h"
#include "script/ext/file_paths.h"
#include "script/ext/strings_object.h"

#include <cerrno>

namespace scrivel {
namespace {

// Cuts bytes up to the space, control characters included. The casts keep bytes from 0x80 up,
// which are negative where char is signed, from being taken for blanks.
std::string trimmed(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return std::string(s);
}

// The executable's name without its extension.
std::string defaultTitle() { return paths::changeExt(program_invocation_short_name, ""); }

}  // namespace

TJDialogObject::TJDialogObject(TJBaseEngine* engine, TJValueList* args) : TJObject(engine) {
  SetClassName("Dialog");
  filters_ = NewObject<TJStringsObject>(engine, nullptr, engine ? TJRegistration::Registered : TJRegistration::Unregistered);
  TJHash::Hold(this, TJValue::Object(filters_));
  for (std::size_t i = 0; i < ArgCount(args); ++i) filters_->List().add(args->Get(i).ToString().Std());
}

// Called here because the base destructor can no longer reach this class's override.
TJDialogObject::~TJDialogObject() { ReleaseHeldValues(); }

void TJDialogObject::ReleaseHeldValues() {
  TJObject* old = filters_;
  // Cleared before Unhold, so that a notification arriving meanwhile finds nothing to match, and a
  // second call, such as the destructor's, doesn't let go of the list twice.
  filters_ = nullptr;
  if (old) TJHash::Unhold(this, TJValue::Object(old));
  TJObject::ReleaseHeldValues();
}

void TJDialogObject::OnNotify(TJNotify* dying) {
  // The list is already going, so the pointer is just dropped, without Unhold.
  if (static_cast<TJNotify*>(filters_) == dying) filters_ = nullptr;
}

const TJPropertyTable* TJDialogObject::Properties() const {
  static const TJPropertyTable table{prop::Object<TJDialogObject>("filters", &TJDialogObject::Filters)};
  return &table;
}

const TJMethodTable* TJDialogObject::Methods() const {
  using T = TJDialogObject;
  static const TJMethodTable table{{
                                       {"openFile", &T::DoOpenFile},
                                       {"openFiles", &T::DoOpenFiles},
                                       {"saveFile", &T::DoSaveFile},
                                       {"openFolder", &T::DoOpenFolder},
                                   },
                                   TJObject::Methods()};
  return &table;
}

TJObject* TJDialogObject::Filters() const { return filters_; }

std::vector<std::string> TJDialogObject::Show(FileDialogRequest::Kind kind, TJValueList* args) {
  FileDialogRequest request;
  request.kind = kind;
  request.title = ArgCount(args) > 0 ? args->Get(0).ToString().Std() : defaultTitle();
  // Only the folder chooser has a starting path of its own; for the others the request's field
  // stays untouched.
  if (ArgCount(args) > 1) request.initialPath = args->Get(1).ToString().Std();
  else if (kind == FileDialogRequest::Kind::Folder) request.initialPath = paths::expand(".");
  if (filters_) {
    for (const auto& line : filters_->List().lines()) {
      // Joins the trimmed lines with "|": "Text files" and "*.txt;*.log" become "Text
      // files|*.txt;*.log".
      request.filter += (request.filter.empty() ? "" : "|") + trimmed(line);
    }
  }
  return Engine()->Host().Dialogs().ShowFileDialog(request);
}

void TJDialogObject::ShowForOne(FileDialogRequest::Kind kind, TJValueList* args, TJValue& result) {
  const auto paths = Show(kind, args);
  if (paths.empty()) return result.SetNull();
  result.SetString(paths.front());
}

void TJDialogObject::DoOpenFile(TJValueList* args, TJValue& result) { ShowForOne(FileDialogRequest::Kind::Open, args, result); }

void TJDialogObject::DoOpenFiles(TJValueList* args, TJValue& result) {
  // An empty answer goes on to FromLines as it is, unlike in the single choosers, which give null.
  result.SetObject(TJStringsObject::FromLines(Engine(), Show(FileDialogRequest::Kind::OpenMany, args)));
}

void TJDialogObject::DoSaveFile(TJValueList* args, TJValue& result) { ShowForOne(FileDialogRequest::Kind::Save, args, result); }

void TJDialogObject::DoOpenFolder(TJValueList* args, TJValue& result) { ShowForOne(FileDialogRequest::Kind::Folder, args, result); }

}  // namespace scrivel
