#include "script/core/engine.h"

#include <gtest/gtest.h>

#include "script/core/scrivel.h"

namespace scrivel {
namespace {

// Until the library's Array is here: a list with indices.
class MiniArray : public TJObject {
 public:
  MiniArray(TJBaseEngine* engine, TJValueList*) : TJObject(engine) {
    SetClassName("Array");
    SetTag(TJObjectTag::Array);
  }
  bool IsArray() override { return true; }
  std::int32_t GetLength() override { return static_cast<std::int32_t>(items.Count()); }
  void GetItem(std::int32_t i, TJValue& out) override { out = items.Get(static_cast<std::size_t>(i)); }
  bool GetIndexedValue(const TJValue& key, TJValue& out, TJValueList*) override {
    const std::int32_t i = key.ToInteger();
    if (i < 0 || i >= GetLength()) return false;
    out = items.Get(static_cast<std::size_t>(i));
    return true;
  }
  void ReleaseHeldValues() override {
    items.Clear();
    TJObject::ReleaseHeldValues();
  }
  TJValueList items;
};

TJObject* MakeMiniArray(TJBaseEngine* engine, const TJValueList& items) {
  auto* a = NewObject<MiniArray>(engine);
  a->items.Assign(items);
  return a;
}

struct Outcome {
  std::string out;
  std::string err;
  int exitCode = 0;
};

// Compiles and runs a script, collecting what it printed and what was reported.
Outcome RunScript(const std::string& source) {
  TScrivel s;
  s.Engine().SetArrayMaker(&MakeMiniArray);
  Outcome o;
  s.OnStdout = [&](TJBaseScrivel&, const std::string& t) { o.out += t; };
  s.OnStderr = [&](TJBaseScrivel&, const std::string& t) { o.err += t; };
  if (s.Compile(source)) o.exitCode = s.Run();
  return o;
}

TEST(EngineTest, Smoke) {
  EXPECT_EQ(RunScript("print(1+2);").out, "3");
  EXPECT_EQ(RunScript("function fib(n) { if (n < 2) return n; return fib(n-1) + fib(n-2); } print(fib(10));").out, "55");
  EXPECT_EQ(RunScript("x = q;").err, "Exception: ENameError(1) => undefined - q\r\n");
}

}  // namespace
}  // namespace scrivel
