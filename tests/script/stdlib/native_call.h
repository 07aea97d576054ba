#pragma once
// Calling native methods and reading members of library objects from C++ tests, the way
// script calls reach them.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "script/core/base_engine.h"
#include "script/core/exceptions.h"
#include "script/core/function.h"
#include "script/core/object.h"
#include "script/core/value_list.h"

namespace scrivel::testing {

inline TJValue call(TJObject* object, std::string_view method, std::initializer_list<TJValue> args = {}) {
  TJValue fn;
  object->GetMember(TJString(method), TJIndexMode::Member, fn);
  EXPECT_TRUE(fn.IsFunction()) << method;
  TJValueList list;
  for (const TJValue& a : args) list.Add(a);
  TJValue result;
  fn.FuncValue()->CallNative(args.size() ? &list : nullptr, result);
  return result;
}

// o[name] as a script reads and writes it.
inline TJValue get(TJObject* object, std::string_view name) {
  TJValue out;
  EXPECT_TRUE(object->GetIndexedValue(TJValue::String(name), out, nullptr)) << name;
  return out;
}

inline void put(TJObject* object, std::string_view name, const TJValue& value) {
  object->PutIndexedValue(TJValue::String(name), value, nullptr);
}

// A new registered object that the test holds a reference on (the engine's factory
// destroys it with the engine).
template <class T>
T* make(TJBaseEngine& engine, std::initializer_list<TJValue> args = {}) {
  TJValueList list;
  for (const TJValue& a : args) list.Add(a);
  T* object = NewObject<T>(&engine, args.size() ? &list : nullptr);
  object->AddRef();
  return object;
}

// The error name and message a script would catch, or "none".
template <class F>
std::string errorOf(F&& f) {
  try {
    f();
  } catch (const EJThrow& e) {
    return e.ErrorName() + ": " + e.Message();
  }
  return "none";
}

inline TJValue S(const char* s) { return TJValue::String(s); }
inline TJValue I(std::int32_t i) { return TJValue::Integer(i); }
inline TJValue D(double d) { return TJValue::Double(d); }

}  // namespace scrivel::testing
