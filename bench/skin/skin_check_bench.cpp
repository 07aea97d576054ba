// `tavolin --check` of every bundled sample skin: what an author waits for after a save.

#include <benchmark/benchmark.h>

#include <QApplication>

#include <sstream>

#include "app/skin_check.h"
#include "offscreen_app.h"

namespace {

void BM_CheckSampleSkins(benchmark::State& state) {
  tavolin::bench::EnsureOffscreenApp();
  for (auto _ : state) {
    std::ostringstream out;
    benchmark::DoNotOptimize(tavolin::CheckSkinsCommand({SAMPLE_SKINS}, out));
  }
}
BENCHMARK(BM_CheckSampleSkins)->Unit(benchmark::kMillisecond);

}  // namespace
