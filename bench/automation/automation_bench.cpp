// Late-bound calls on a built-in automation server, and native calls through DynaCall
// against a plain script function call doing the same.
#include "script_bench.h"

namespace scrivel::bench {
namespace {

constexpr std::int64_t kLateBound = 100000;
constexpr std::int64_t kNative = 1000000;

void BM_LateBoundMethodCalls(benchmark::State& state) {
  RunScriptBenchmark(state,
                     "var fso = new ActiveXObject('Scripting.FileSystemObject');\n"
                     "for (var i = 0; i < 100000; i++) fso.BuildPath('a', 'b');",
                     kLateBound);
}
BENCHMARK(BM_LateBoundMethodCalls)->Unit(benchmark::kMillisecond);

void BM_LateBoundPropertyReads(benchmark::State& state) {
  RunScriptBenchmark(state,
                     "var files = new ActiveXObject('Scripting.FileSystemObject').GetFolder('/').SubFolders;\n"
                     "for (var i = 0; i < 100000; i++) files.Count;",
                     kLateBound);
}
BENCHMARK(BM_LateBoundPropertyReads)->Unit(benchmark::kMillisecond);

// The two below differ only in what is called: their difference per call is the cost a
// native call adds to a script function call.
void BM_ScriptFunctionCalls(benchmark::State& state) {
  RunScriptBenchmark(state,
                     "function f(x) { return x; }\n"
                     "for (var i = 0; i < 1000000; i++) f(i);",
                     kNative);
}
BENCHMARK(BM_ScriptFunctionCalls)->Unit(benchmark::kMillisecond);

void BM_DynaCallCalls(benchmark::State& state) {
  RunScriptBenchmark(state,
                     "var dc = new DynaCall(); dc.register('libc.so.6', 'abs', 'i=l', 'r=l');\n"
                     "for (var i = 0; i < 1000000; i++) dc.abs(i);",
                     kNative);
}
BENCHMARK(BM_DynaCallCalls)->Unit(benchmark::kMillisecond);

void BM_DynaCallStringCalls(benchmark::State& state) {
  RunScriptBenchmark(state,
                     "var dc = new DynaCall(); dc.register('libc.so.6', 'strlen', 'i=s', 'r=l');\n"
                     "for (var i = 0; i < 1000000; i++) dc.strlen('text');",
                     kNative);
}
BENCHMARK(BM_DynaCallStringCalls)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace scrivel::bench
