// What one refresh of a system monitor skin costs: every machine fact read once.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "platform/system_info/memory_status.h"
#include "platform/system_info/network_counters.h"
#include "platform/system_info/power_status.h"
#include "platform/system_info/processor_load.h"
#include "platform/system_info/screen_size.h"

namespace {

using namespace tavolin::systeminfo;

// QGuiApplication keeps references to argc and argv, so these must live as long as it does; hence
// the statics. The platform is set before the application is constructed, since it is chosen then,
// and no display is needed.
QGuiApplication& application() {
  static int argc = 1;
  static char name[] = "bench_system_facts";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(argc, argv);
  return app;
}

void BM_ProcessorLoad(benchmark::State& state) {
  // One sampler serves all iterations, so its construction is not part of the figure.
  ProcessorLoadSampler sampler;
  for (auto _ : state) benchmark::DoNotOptimize(sampler.read());
}
BENCHMARK(BM_ProcessorLoad);

void BM_EthernetCounters(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(readEthernetCounters());
}
BENCHMARK(BM_EthernetCounters);

void BM_PhysicalMemory(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(readPhysicalMemory());
}
BENCHMARK(BM_PhysicalMemory);

void BM_AddressSpace(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(readAddressSpace());
}
BENCHMARK(BM_AddressSpace);

void BM_PowerStatus(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(readPowerStatus());
}
BENCHMARK(BM_PowerStatus);

// The monitor reads each property on its own, so the readers run once per value.
void BM_AllFactsOnce(benchmark::State& state) {
  // Called before the loop so that Qt's start-up is not timed. The single-fact benchmarks above
  // don't call it.
  application();
  ProcessorLoadSampler sampler;
  for (auto _ : state) {
    benchmark::DoNotOptimize(sampler.read());
    // Each of these two lines makes a full read of the counters and keeps one field, so the pair
    // costs twice BM_EthernetCounters.
    benchmark::DoNotOptimize(readEthernetCounters().receivedBytes);
    benchmark::DoNotOptimize(readEthernetCounters().sentBytes);
    // The loops repeat the whole read and don't pick a field; `field` only counts. One iteration
    // makes 17 calls: 1 for the processor, 2 for the network, 5 for memory, 2 for address space, 5
    // for power and 2 for the screen. A value added to the monitor needs its read added here to
    // keep the total true.
    for (int field = 0; field < 5; ++field) benchmark::DoNotOptimize(readPhysicalMemory());
    for (int field = 0; field < 2; ++field) benchmark::DoNotOptimize(readAddressSpace());
    for (int field = 0; field < 5; ++field) benchmark::DoNotOptimize(readPowerStatus());
    benchmark::DoNotOptimize(primaryScreenSize());
    benchmark::DoNotOptimize(primaryScreenSize());
  }
}
BENCHMARK(BM_AllFactsOnce)->Unit(benchmark::kMicrosecond);

}  // namespace
