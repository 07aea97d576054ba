/*
 * Maps the script's method names to handlers that convert the arguments to strings and call the
 * virtuals of the derived store. All handlers but DoSectionExists run through Guarded, which
 * checks the argument count and gives failures a common error text. Handlers that change the store
 * return the object itself, so that calls can be chained.
 */
#include "script/ext/ini_store_object.h"

#include "script/core/error_names.h"
#include "script/ext/strings_object.h"

#include <exception>

namespace scrivel {
namespace {

// The count must be checked first: Guarded does so before it runs its callable, DoSectionExists by
// the order of its condition.
std::string arg(TJValueList* args, std::size_t i) { return args->Get(i).ToString().Std(); }

}  // namespace

const TJMethodTable* TJIniStoreObject::Methods() const {
  using T = TJIniStoreObject;
  static const TJMethodTable table{{
                                       {"read", &T::DoRead},
                                       {"write", &T::DoWrite},
                                       {"deleteKey", &T::DoDeleteKey},
                                       {"eraseSection", &T::DoEraseSection},
                                       {"readSection", &T::DoReadSection},
                                       {"readSections", &T::DoReadSections},
                                       {"sectionExists", &T::DoSectionExists},
                                   },
                                   TJObject::Methods()};
  return &table;
}

void TJIniStoreObject::CreateFailed() { throw EJThrow(errors::kIniError, "ini create error"); }

template <class F>
void TJIniStoreObject::Guarded(const char* method, TJValueList* args, std::size_t needed, F&& f) {
  const auto fail = [&] { throw EJThrow(errors::kIniError, std::string(method) + " error: " + StoreName()); };
  if (ArgCount(args) < needed) fail();
  try {
    f();
  } catch (const EJThrow&) {
    // A script exception goes on with its own class and message; this handler stands first so that
    // the general one cannot replace them.
    throw;
  } catch (const std::exception&) {
    fail();
  }
}

void TJIniStoreObject::DoRead(TJValueList* args, TJValue& result) {
  // The third argument is the default for a missing value; an entry that is there but empty gives
  // the empty string. The default is converted to a string even when it is not needed.
  Guarded("read", args, 3, [&] { result.SetString(ReadValue(arg(args, 0), arg(args, 1)).value_or(arg(args, 2))); });
}

void TJIniStoreObject::DoWrite(TJValueList* args, TJValue& result) {
  Guarded("write", args, 3, [&] { WriteValue(arg(args, 0), arg(args, 1), arg(args, 2)); });
  // Reached only when the write succeeded, since Guarded throws otherwise.
  result.SetObject(this);
}

void TJIniStoreObject::DoDeleteKey(TJValueList* args, TJValue& result) {
  Guarded("deleteKey", args, 2, [&] { DeleteValue(arg(args, 0), arg(args, 1)); });
  result.SetObject(this);
}

void TJIniStoreObject::DoEraseSection(TJValueList* args, TJValue& result) {
  Guarded("eraseSection", args, 1, [&] { EraseSection(arg(args, 0)); });
  result.SetObject(this);
}

void TJIniStoreObject::DoReadSection(TJValueList* args, TJValue& result) {
  Guarded("readSection", args, 1, [&] { result.SetObject(TJStringsObject::FromLines(Engine(), KeyNames(arg(args, 0)))); });
}

void TJIniStoreObject::DoReadSections(TJValueList* args, TJValue& result) {
  Guarded("readSections", args, 0, [&] { result.SetObject(TJStringsObject::FromLines(Engine(), SectionNames())); });
}

void TJIniStoreObject::DoSectionExists(TJValueList* args, TJValue& result) {
  try {
    // A missing argument or a std::exception from the store answers false here instead of raising
    // an error.
    result.SetBool(ArgCount(args) > 0 && HasSection(arg(args, 0)));
  } catch (const std::exception&) {
    result.SetBool(false);
  }
}

}  // namespace scrivel
