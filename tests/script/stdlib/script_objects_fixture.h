#pragma once
// An engine without evaluator for calling the String and RegExp natives from C++: the
// classes registered, arrays as plain item lists, and the shared RegExp object connected
// to every new RegExp as the script engine does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/core/base_engine.h"
#include "script/core/object_factory.h"
#include "script/stdlib/regexp_object.h"
#include "script/stdlib/string_object.h"

namespace scrivel::testing {

class ItemArray : public TJObject {
 public:
  ItemArray(TJBaseEngine* engine, TJValueList*) : TJObject(engine) { SetClassName("Array"); }
  void ReleaseHeldValues() override {
    items.Clear();
    TJObject::ReleaseHeldValues();
  }
  TJValueList items;
};

class ScriptObjects : public ::testing::Test {
 protected:
  ScriptObjects() {
    engine.SetArrayMaker([](TJBaseEngine* e, const TJValueList& items) -> TJObject* {
      auto* a = NewObject<ItemArray>(e);
      a->items.Assign(items);
      return a;
    });
    engine.RegisterClass("RegExp", TJClassInfo::Of<TJRegExpObject>());
    engine.RegisterClass("String", TJClassInfo::Of<TJStringObject>());
    shared = NewObject<TJRegExpObject>(&engine, nullptr, TJRegistration::Unregistered);
    shared->AddRef();
    engine.Factory().NewObjectHook = [this](TJObject* o) { TJRegExpObject::ConnectToShared(o, shared); };
  }
  ~ScriptObjects() override {
    engine.Factory().Clear();
    shared->Release();
  }

  // A registered object of `className`, kept alive by the fixture.
  TJObject* New(const char* className, std::vector<TJValue> args = {}) {
    TJValueList list;
    for (auto& a : args) list.Add(a);
    TJObject* o = engine.CreateObject(className, args.empty() ? nullptr : &list);
    o->AddRef();
    held.push_back(o);
    return o;
  }

  TJValue Call(TJObject* o, const char* method, std::vector<TJValue> args = {}) {
    TJValue f;
    o->GetMember(method, TJIndexMode::Member, f);
    TJValueList list;
    for (auto& a : args) list.Add(a);
    TJValue result;
    f.FuncValue()->CallNative(args.empty() ? nullptr : &list, result);
    return result;
  }

  // A method of a String object made from `text`, as the evaluator calls one on a string.
  TJValue OnString(std::string_view text, const char* method, std::vector<TJValue> args = {}) {
    return Call(New("String", {Str(text)}), method, std::move(args));
  }

  static TJValue Str(std::string_view s) { return TJValue::String(TJString(s)); }
  static TJValue Int(std::int32_t i) { return TJValue::Integer(i); }

  // The items of an Array result as texts; a null result gives {"<null>"}.
  static std::vector<std::string> Items(const TJValue& v) {
    if (v.IsNull()) return {"<null>"};
    std::vector<std::string> out;
    for (const auto& item : static_cast<ItemArray*>(v.ObjectValue())->items.Items()) out.push_back(item.ToString().Std());
    return out;
  }

  std::string Member(TJObject* o, const char* name) {
    TJValue v;
    o->GetMember(name, TJIndexMode::Member, v);
    return v.ToString().Std();
  }

  TJBaseEngine engine;
  TJRegExpObject* shared = nullptr;
  std::vector<TJObject*> held;
};

}  // namespace scrivel::testing
