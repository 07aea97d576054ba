// Script-built forms: making and showing a form of 200 controls, and property reads and
// writes through the bridge between scripts and the controls' declared properties.

#include <benchmark/benchmark.h>

#include <QApplication>

#include <string>

#include "script/core/scrivel.h"
#include "script/gui/qt_host_services.h"
#include "script/gui/vcl/vcl_library.h"

namespace {

void EnsureApp() {
  static int argc = 1;
  static char name[] = "bench_vcl";
  static char* argv[] = {name, nullptr};
  if (QApplication::instance()) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(argc, argv);
}

// Compiles `source` once and runs it for each iteration.
void RunScript(benchmark::State& state, const std::string& source) {
  EnsureApp();
  scrivel::gui::TQtHostServices host("bench", scrivel::gui::Console::Yes);
  scrivel::TScrivel scrivel(&host);
  scrivel::gui::RegisterVclClasses(scrivel);
  std::string errors;
  scrivel.OnError = [&errors](scrivel::TJBaseScrivel&, int, const std::string& text) { errors += text; };
  if (!scrivel.Compile(source)) {
    state.SkipWithError(errors.c_str());
    return;
  }
  for (auto _ : state) {
    scrivel.Run();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  if (!errors.empty()) state.SkipWithError(errors.c_str());
}

// Rows of labels, edits, buttons and check boxes: 200 controls in all.
void BM_FormOf200Controls(benchmark::State& state) {
  RunScript(state,
            "var f = new VCLForm(); f.setBounds(0, 0, 800, 1300);"
            "for (var i = 0; i < 50; i++) {"
            "  var l = new VCLLabel(f); l.Left = 4; l.Top = i * 26; l.Caption = 'Label ' + i;"
            "  var e = new VCLEdit(f); e.setBounds(80, i * 26, 200, 22); e.Text = 'text ' + i;"
            "  var b = new VCLButton(f); b.setBounds(290, i * 26, 80, 24); b.Caption = 'Button ' + i;"
            "  var c = new VCLCheckBox(f); c.setBounds(380, i * 26, 100, 20); c.Checked = i % 2 == 0;"
            "}"
            "f.show(); f.release();");
}
BENCHMARK(BM_FormOf200Controls)->Unit(benchmark::kMillisecond);

// 50 000 reads and 50 000 writes of integer, text and enumeration properties.
void BM_BridgeReadsAndWrites(benchmark::State& state) {
  RunScript(state,
            "var f = new VCLForm(); var b = new VCLButton(f); var s = 0;"
            "for (var i = 0; i < 25000; i++) {"
            "  b.Left = i % 100; s += b.Left; b.Caption = 'x'; s += b.Caption.length;"
            "}"
            "f.release();");
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_BridgeReadsAndWrites)->Unit(benchmark::kMillisecond);

}  // namespace
