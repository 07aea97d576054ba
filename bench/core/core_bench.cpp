// The per-operation costs of the value and object layer that every script pays.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "script/core/base_engine.h"
#include "script/core/object.h"
#include "script/core/object_factory.h"

namespace scrivel {
namespace {

// The copy is also destroyed inside the loop, so each figure is one copy of a 1000-character
// string value plus its clean-up. Set against BM_ValueCopyInteger, which has the same loop, it
// shows what the string adds.
void BM_ValueCopyString(benchmark::State& state) {
  TJValue source = TJValue::String(std::string(1000, 'x'));
  for (auto _ : state) {
    TJValue copy = source;
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_ValueCopyString);

void BM_ValueCopyInteger(benchmark::State& state) {
  TJValue source = TJValue::Integer(42);
  for (auto _ : state) {
    TJValue copy = source;
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_ValueCopyInteger);

void BM_AddIntegers(benchmark::State& state) {
  TJValue a = TJValue::Integer(40), b = TJValue::Integer(2);
  for (auto _ : state) benchmark::DoNotOptimize(BinaryOperation(TJBinaryOp::Add, a, b));
}
BENCHMARK(BM_AddIntegers);

// The probe is the middle name, and it is present in the object: with 4 members it is names[2],
// "member2", with 1024 it is "member512". Only the hit path is timed, since names and object are
// made before the loop.
void BM_MemberGet(benchmark::State& state) {
  TJBaseEngine engine;
  TJObject* o = NewObject<TJObject>(&engine);
  std::vector<TJString> names;
  for (int i = 0; i < state.range(0); ++i) names.emplace_back("member" + std::to_string(i));
  for (const TJString& n : names) o->PutMember(n, TJValue::Integer(1));
  const TJString probe = names[names.size() / 2];
  TJValue out;
  for (auto _ : state) {
    o->GetValue(probe, out);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_MemberGet)->Arg(4)->Arg(64)->Arg(1024);

// The first iteration adds "counter" and the later ones overwrite it, so over many iterations this
// measures replacing an existing member.
void BM_MemberPut(benchmark::State& state) {
  TJBaseEngine engine;
  TJObject* o = NewObject<TJObject>(&engine);
  const TJString name("counter");
  std::int32_t i = 0;
  for (auto _ : state) o->PutMember(name, TJValue::Integer(++i));
}
BENCHMARK(BM_MemberPut);

// Every key looked up was inserted, so Find is timed on hits alone. The index walks the keys in
// insertion order and wraps, with 8 keys from 7 back to 0, so the lookups don't stay on one entry.
void BM_HashLookup(benchmark::State& state) {
  TCustomHashTable<int> table(31, TJKeyCase::Sensitive);
  std::vector<TJString> keys;
  for (int i = 0; i < state.range(0); ++i) keys.emplace_back("name" + std::to_string(i));
  for (const TJString& k : keys) table.Insert(k);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(table.Find(keys[i]));
    i = (i + 1) % keys.size();
  }
}
BENCHMARK(BM_HashLookup)->Arg(8)->Arg(256);

void BM_CreatePlainObject(benchmark::State& state) {
  TJBaseEngine engine;
  for (auto _ : state) {
    TJObject* o = NewObject<TJObject>(&engine);
    // The reference taken here is given back by Release at the end of the iteration, so the time
    // covers the object's whole life and not just its making.
    o->AddRef();
    o->PutMember("x", TJValue::Integer(1));
    o->Release();
  }
}
BENCHMARK(BM_CreatePlainObject);

void BM_AppendUnsharedString(benchmark::State& state) {
  for (auto _ : state) {
    // Each iteration starts again from an empty string, or the text would keep growing from one to
    // the next. One iteration is 10000 appends of 5 characters, 50000 in all, and the reported
    // time is for all of them together.
    TJValue s = TJValue::String("");
    for (int i = 0; i < 10000; ++i) s.MutableStr().Append("piece");
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_AppendUnsharedString);

// Filling one object with N distinct members, then reading its order once: the cost per
// member must not grow with N.
void BM_FillObjectMembers(benchmark::State& state) {
  TJBaseEngine engine;
  std::vector<TJString> names;
  for (int i = 0; i < state.range(0); ++i) names.emplace_back("p" + std::to_string(i));
  for (auto _ : state) {
    TJObject* o = NewObject<TJObject>(&engine);
    o->AddRef();
    for (const TJString& name : names) o->PutMember(name, TJValue::Integer(1));
    std::size_t listed = 0;
    o->Members().ForEach([&](const TJString&, const TJValue&) { ++listed; });
    benchmark::DoNotOptimize(listed);
    o->Release();
  }
  // Counts members, not objects: 3 iterations with 1000 members are 3000 items. A flat cost per
  // member therefore shows as a similar rate for all three sizes.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FillObjectMembers)->Arg(16)->Arg(1000)->Arg(100000);

}  // namespace
}  // namespace scrivel
