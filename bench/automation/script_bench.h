#pragma once
// Runs a compiled script once per benchmark iteration; `calls` is how many operations one
// run makes, reported as items per second.
#include <benchmark/benchmark.h>

#include <string>

#include "script/core/scrivel.h"

namespace scrivel::bench {

inline void RunScriptBenchmark(benchmark::State& state, const std::string& source, std::int64_t calls) {
  TScrivel engine;
  std::string errors;
  engine.OnStderr = [&](TJBaseScrivel&, const std::string& text) { errors += text; };
  if (!engine.Compile(source)) {
    state.SkipWithError(("does not compile: " + errors).c_str());
    return;
  }
  for (auto _ : state) {
    engine.Run();
    if (!errors.empty()) {
      state.SkipWithError(errors.c_str());
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * calls);
}

}  // namespace scrivel::bench
