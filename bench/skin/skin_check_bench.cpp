// `tavolin --check` of every bundled sample skin: what an author waits for after a save.

#include <benchmark/benchmark.h>

#include <QApplication>

#include <sstream>

#include "app/skin_check.h"

namespace {

void EnsureApp() {
  static int argc = 1;
  static char name[] = "bench_skin_check";
  static char* argv[] = {name, nullptr};
  if (QApplication::instance()) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(argc, argv);
}

void BM_CheckSampleSkins(benchmark::State& state) {
  EnsureApp();
  for (auto _ : state) {
    std::ostringstream out;
    benchmark::DoNotOptimize(tavolin::CheckSkinsCommand({SAMPLE_SKINS}, out));
  }
}
BENCHMARK(BM_CheckSampleSkins)->Unit(benchmark::kMillisecond);

}  // namespace
