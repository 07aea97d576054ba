// Round trips to the tests' bus service (tests/dbus/test_service.py): method calls and
// property reads, timed on the wall clock since the time goes to the service. Run without that service, the program runs itself again under a
// private bus with the service on it.
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "script_bench.h"
#include "script/dbus/dbus_servers.h"

namespace scrivel::bench {
namespace {

constexpr std::int64_t kRoundTrips = 10000;

void BM_DBusMethodCalls(benchmark::State& state) {
  RunScriptBenchmark(state,
                     "var o = new ActiveXObject('dbus:session:org.tavolin.Test');\n"
                     "for (var i = 0; i < 10000; i++) o.Add(i, 1);",
                     kRoundTrips);
}
BENCHMARK(BM_DBusMethodCalls)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DBusPropertyReads(benchmark::State& state) {
  RunScriptBenchmark(state,
                     "var o = new ActiveXObject('dbus:session:org.tavolin.Test');\n"
                     "for (var i = 0; i < 10000; i++) o.Count;",
                     kRoundTrips);
}
BENCHMARK(BM_DBusPropertyReads)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace scrivel::bench

int main(int argc, char** argv) {
  if (!std::getenv("TAVOLIN_BENCH_ON_BUS")) {
    setenv("TAVOLIN_BENCH_ON_BUS", "1", 1);
    std::vector<char*> args{const_cast<char*>(RUN_WITH_BUS)};
    for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);
    execv(RUN_WITH_BUS, args.data());
    return 1;
  }
  scrivel::dbus::RegisterDBusServers();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
