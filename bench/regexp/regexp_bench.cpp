// Regular-expression replace and split over 1 MB, the work scripts do with RegExp.
// bench/regexp.sh runs the same work in Node for comparison.
#include <benchmark/benchmark.h>

#include "corpus.h"
#include "script/stdlib/regexp.h"

namespace {

using scrivel::RegexMatch;
using scrivel::TJRegExp;

// Built on first use and kept, so the benchmarks share one text. They call this inside their timed
// loops too, where later calls only return the reference.
const std::string& corpus() {
  static const std::string text = regexpCorpus();
  return text;
}

void BM_ReplaceTemplate(benchmark::State& state) {
  TJRegExp re("(\\w+)=(\\d+)", TJRegExp::parseFlags("g"));
  for (auto _ : state) {
    auto out = re.replace(corpus(), [](const RegexMatch& m, std::string_view s) {
      return TJRegExp::expandTemplate("$2:$1", m, s);
    });
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * corpus().size()));
}
BENCHMARK(BM_ReplaceTemplate)->Unit(benchmark::kMillisecond);

void BM_SplitLines(benchmark::State& state) {
  TJRegExp re("\\r\\n", {});
  for (auto _ : state) {
    auto pieces = re.split(corpus(), -1);
    benchmark::DoNotOptimize(pieces);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * corpus().size()));
}
BENCHMARK(BM_SplitLines)->Unit(benchmark::kMillisecond);

void BM_SplitWords(benchmark::State& state) {
  TJRegExp re("[\\s,:=]+", {});
  for (auto _ : state) {
    auto pieces = re.split(corpus(), -1);
    benchmark::DoNotOptimize(pieces);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * corpus().size()));
}
BENCHMARK(BM_SplitWords)->Unit(benchmark::kMillisecond);

}  // namespace
