/*
 * Exposes a TStringList to scripts as an array-like object with properties, methods and file
 * access. The base class reaches its list through List(), which raises a script error when no list
 * is attached, so its operations depend on SetList having been called. The derived class holds its
 * own list, attaches it in its constructor and adds the sorting options. Refusals by the list are
 * C++ exceptions, and calls that may meet one run inside guarded, which turns them into script
 * errors. Methods with nothing else to report return the object itself, so calls can be chained.
 */
#include "script/ext/strings_object.h"

#include "script/core/code_page.h"
#include "script/core/error_names.h"
#include "script/ext/item_index.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace scrivel {
namespace {

[[noreturn]] void stringsError(const char* message) { throw EJThrow(errors::kStringsError, message); }

// What the list itself refuses reaches the script as a catchable error.
template <class F>
auto guarded(F&& f) {
  try {
    return f();
  } catch (const StringListError& e) {
    throw EJThrow(errors::kStringListError, e.what());
  }
}

bool readFile(const std::string& path, std::string& out) {
  // Binary mode keeps CR and LF bytes as they are, leaving the line splitting to setText.
  std::ifstream in(codepage::toUtf8(path), std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool writeFile(const std::string& path, const std::string& text) {
  std::ofstream out(codepage::toUtf8(path), std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Closing flushes what is still buffered, so the stream state has to be tested afterwards to
  // notice a failure in those last bytes.
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

TJBaseStringsObject::TJBaseStringsObject(TJBaseEngine* engine, TJValueList* args) : TJObject(engine) {
  SetClassName("Strings");
}

TStringList& TJBaseStringsObject::List() const {
  if (!list_) stringsError("strings is null");
  return *list_;
}

const TJPropertyTable* TJBaseStringsObject::Properties() const {
  using T = TJBaseStringsObject;
  // Built once, on the first call, and shared by all instances; it holds member pointers rather
  // than values. "length" and "count" read the same getter and have no setter.
  static const TJPropertyTable table{
      prop::String<T>("text", &T::Text, &T::SetText),
      prop::String<T>("commaText", &T::CommaText, &T::SetCommaText),
      prop::Integer<T>("length", &T::Count),
      prop::Integer<T>("count", &T::Count),
  };
  return &table;
}

const TJMethodTable* TJBaseStringsObject::Methods() const {
  using T = TJBaseStringsObject;
  static const TJMethodTable table{{
                                       {"add", &T::DoAdd},
                                       {"insert", &T::DoInsert},
                                       {"delete", &T::DoDelete},
                                       {"clear", &T::DoClear},
                                       {"indexOf", &T::DoIndexOf},
                                       {"saveToFile", &T::DoSaveToFile},
                                       {"loadFromFile", &T::DoLoadFromFile},
                                       {"addStrings", &T::DoAddStrings},
                                       {"assign", &T::DoAssign},
                                   },
                                   TJObject::Methods()};
  return &table;
}

std::string TJBaseStringsObject::Text() const { return List().text(); }
void TJBaseStringsObject::SetText(const std::string& text) { List().setText(text); }
std::string TJBaseStringsObject::CommaText() const { return List().commaText(); }
void TJBaseStringsObject::SetCommaText(const std::string& text) { List().setCommaText(text); }
std::int32_t TJBaseStringsObject::Count() const { return static_cast<std::int32_t>(List().count()); }

std::int64_t TJBaseStringsObject::LinePosition(const TJString& name, std::int64_t index) const {
  // Checked here so that a bad index raises an index error carrying the item name as the script
  // gave it, rather than the list's own message.
  if (index < 0 || index >= static_cast<std::int64_t>(List().count())) throw EJThrow(errors::kIndexError, name.Std());
  return index;
}

bool TJBaseStringsObject::GetIndexedValue(const TJValue& key, TJValue& out, TJValueList* indexArgs) {
  const TJString name = key.ToString();
  if (const auto index = itemIndex(name)) {
    // Needs no guarded: LinePosition has already established that the index is within the list.
    out.SetString(List().at(LinePosition(name, *index)));
    return true;
  }
  return TJObject::GetIndexedValue(key, out, indexArgs);
}

void TJBaseStringsObject::PutIndexedValue(const TJValue& key, const TJValue& value, TJValueList* indexArgs) {
  const TJString name = key.ToString();
  if (const auto index = itemIndex(name)) {
    const std::int64_t line = LinePosition(name, *index);
    // The index is known to be good, but a sorted list still refuses the assignment, and guarded
    // passes that on to the script.
    guarded([&] { List().put(line, value.ToString().Std()); });
    return;
  }
  TJObject::PutIndexedValue(key, value, indexArgs);
}

// Without a separator this is the CR LF text. With one, it follows every line including the last:
// lines "a" and "b" with "-" give "a-b-".
TJString TJBaseStringsObject::ToString(const TJValue* separator) {
  if (!separator) return Text();
  const std::string with = separator->ToString().Std();
  std::string out;
  for (const auto& line : List().lines()) out += line + with;
  return out;
}

std::int32_t TJBaseStringsObject::GetLength() { return Count(); }

void TJBaseStringsObject::GetItem(std::int32_t index, TJValue& out) {
  // An index outside the list clears the output instead of raising an error, unlike access through
  // GetIndexedValue.
  if (index >= 0 && static_cast<std::size_t>(index) < List().count()) out.SetString(List().at(index));
  else out.Clear();
}

void TJBaseStringsObject::DoAdd(TJValueList* args, TJValue& result) {
  TStringList& list = List();
  std::size_t last = 0;
  // A call without arguments adds one empty line. Otherwise each argument becomes a line, and the
  // result is the index that add returned for the last one; in a sorted list this may be the index
  // of an equal line already there.
  if (ArgCount(args) == 0) last = list.add("");
  for (std::size_t i = 0; i < ArgCount(args); ++i) last = list.add(args->Get(i).ToString().Std());
  result.SetInteger(static_cast<std::int32_t>(last));
}

void TJBaseStringsObject::DoInsert(TJValueList* args, TJValue& result) {
  if (ArgCount(args) < 2) stringsError("insert error");
  // The list may refuse for two reasons, an index outside 0 to count or sorted mode, and both
  // surface as script errors.
  guarded([&] { List().insert(args->Get(0).ToInteger(), args->Get(1).ToString().Std()); });
  result.SetObject(this);
}

void TJBaseStringsObject::DoDelete(TJValueList* args, TJValue& result) {
  if (ArgCount(args) < 1) stringsError("delete error");
  guarded([&] { List().remove(args->Get(0).ToInteger()); });
  result.SetObject(this);
}

void TJBaseStringsObject::DoClear(TJValueList* args, TJValue& result) {
  List().clear();
  result.SetObject(this);
}

void TJBaseStringsObject::DoIndexOf(TJValueList* args, TJValue& result) {
  // Fetched before the arguments are looked at, so a detached list raises its error even when the
  // call would just return -1.
  TStringList& list = List();
  result.SetInteger(ArgCount(args) < 1 ? -1 : static_cast<std::int32_t>(list.indexOf(args->Get(0).ToString().View())));
}

void TJBaseStringsObject::DoSaveToFile(TJValueList* args, TJValue& result) {
  TStringList& list = List();
  // The argument count is tested first, so no file is opened without a path. The text is complete
  // before writeFile truncates an existing file.
  if (ArgCount(args) < 1 || !writeFile(args->Get(0).ToString().Std(), list.text())) stringsError("saveToFile error");
  result.SetObject(this);
}

void TJBaseStringsObject::DoLoadFromFile(TJValueList* args, TJValue& result) {
  TStringList& list = List();
  std::string text;
  // The whole file is read into a local string first, so a failed read leaves the current lines
  // untouched.
  if (ArgCount(args) < 1 || !readFile(args->Get(0).ToString().Std(), text)) stringsError("loadFromFile error");
  list.setText(text);
  result.SetObject(this);
}

// The first argument decides how the source is read. If it is not an object, every argument
// becomes one line; if it is, the remaining arguments are ignored and its lines or array items are
// taken. The result is a copy, so callers may change the source list while using it.
std::vector<std::string> TJBaseStringsObject::SourceLines(TJValueList* args) const {
  std::vector<std::string> lines;
  const TJValue& source = ArgOrUndefined(args, 0);
  if (ArgCount(args) == 0) stringsError("addStrings error");
  if (!source.IsObject()) {
    for (std::size_t i = 0; i < ArgCount(args); ++i) lines.push_back(args->Get(i).ToString().Std());
    return lines;
  }
  TJObject* object = source.ObjectValue();
  // Another Strings object is recognised before the general array case and its lines are copied
  // directly; if it has no list, List() raises the error.
  if (auto* strings = dynamic_cast<TJBaseStringsObject*>(object)) return strings->List().lines();
  if (!object->IsArray()) stringsError("addStrings error");
  const std::int32_t length = object->GetLength();
  for (std::int32_t i = 0; i < length; ++i) {
    TJValue item;
    object->GetItem(i, item);
    lines.push_back(item.ToString().Std());
  }
  return lines;
}

void TJBaseStringsObject::DoAddStrings(TJValueList* args, TJValue& result) {
  TStringList& list = List();
  // Because the lines are a copy, adding a list to itself works: unsorted "a", "b" becomes "a",
  // "b", "a", "b" and the loop ends.
  for (auto& line : SourceLines(args)) list.add(std::move(line));
  result.SetObject(this);
}

void TJBaseStringsObject::DoAssign(TJValueList* args, TJValue& result) {
  TStringList& list = List();
  // Read the source first: assigning a list to itself keeps its lines.
  std::vector<std::string> lines = SourceLines(args);
  // Removes only the lines. Sorted mode, duplicate rule and letter case belong to the target and
  // apply to the lines added next.
  list.clear();
  for (auto& line : lines) list.add(std::move(line));
  result.SetObject(this);
}

TJStringsObject::TJStringsObject(TJBaseEngine* engine, TJValueList* args) : TJBaseStringsObject(engine, args) {
  SetClassName("StringList");
  // The base class starts with no list, so this must come before anything that uses List(). The
  // pointer refers to a member of this same object and stays valid as long as the object does.
  SetList(&own_);
  const TJValue& first = ArgOrUndefined(args, 0);
  // An argument that is not string-like is ignored and the list starts empty.
  if (first.IsStringLike()) own_.setText(first.ToString().View());
}

TJStringsObject* TJStringsObject::FromLines(TJBaseEngine* engine, const std::vector<std::string>& lines) {
  auto* list = NewObject<TJStringsObject>(engine);
  // Added one by one instead of through setText, so a line containing a line break stays one line.
  // The new list is unsorted, which preserves order and duplicates.
  for (const auto& line : lines) list->own_.add(line);
  return list;
}

const TJPropertyTable* TJStringsObject::Properties() const {
  using T = TJStringsObject;
  static const TJPropertyTable table{{
                                         prop::Boolean<T>("sorted", &T::Sorted, &T::SetSorted),
                                         prop::Boolean<T>("duplicates", &T::Duplicates, &T::SetDuplicates),
                                         prop::Boolean<T>("caseSensitive", &T::CaseSensitive, &T::SetCaseSensitive),
                                     },
                                     TJBaseStringsObject::Properties()};
  return &table;
}

const TJMethodTable* TJStringsObject::Methods() const {
  static const TJMethodTable table{{{"sort", &TJStringsObject::DoSort}}, TJBaseStringsObject::Methods()};
  return &table;
}

void TJStringsObject::DoSort(TJValueList* args, TJValue& result) {
  // Orders the lines once without switching sorted mode on, so lines added later to an unsorted
  // list go to the end again.
  List().sort();
  result.SetObject(this);
}

}  // namespace scrivel
