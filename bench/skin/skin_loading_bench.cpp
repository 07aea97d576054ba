// Opening a large skin (reading, building its controls, generating its script), and the
// settings store a skin writes its values into.

#include <benchmark/benchmark.h>

#include <QApplication>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/setting.h"
#include "skin/skin_form.h"
#include "offscreen_app.h"

namespace {

std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("tavolin-bench-" + name)).string();
}

// `count` labels, text areas and timers with handlers, and as many settings.
std::string LargeSkin(int count) {
  std::string xml = "<skin><window id=\"w\" width=\"400\" height=\"300\"/>";
  for (int i = 0; i < count; ++i) {
    std::string n = std::to_string(i);
    xml += "<text id=\"t" + n + "\" value=\"label " + n + "\" left=\"" + n + "\" top=\"4\" onmousedown=\"t" + n +
           ".left = 0;\"/>";
    xml += "<textarea id=\"m" + n + "\" value=\"memo\" width=\"50\" height=\"20\"/>";
    xml += "<timer id=\"c" + n + "\"><ontimer><![CDATA[if (a < b) c();]]></ontimer></timer>";
    xml += "<setting id=\"s" + n + "\" defaultvalue=\"1\" type=\"editbox\"/>";
  }
  return xml + "</skin>";
}

void BM_LoadSkin(benchmark::State& state) {
  tavolin::bench::EnsureOffscreenApp();
  std::string path = TempPath("skin.xml");
  std::ofstream(path) << LargeSkin(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    tavolin::TSkinForm form(path);
    form.SetStoreWriting(tavolin::TStoreWriting::Never);
    form.LoadSkin();
    benchmark::DoNotOptimize(form.Script.Script().size());
  }
  std::filesystem::remove(path);
  state.SetItemsProcessed(state.iterations() * state.range(0) * 4);
}
BENCHMARK(BM_LoadSkin)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// Writing every key once: each write first looks the key up, so this grows with the square.
void BM_WriteSettings(benchmark::State& state) {
  std::string path = TempPath("store.config");
  for (auto _ : state) {
    tavolin::TSetting store(path);
    for (int i = 0; i < state.range(0); ++i) store.WriteValue("s" + std::to_string(i) + ".value", "value");
    benchmark::DoNotOptimize(store.WrittenForm().size());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WriteSettings)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
