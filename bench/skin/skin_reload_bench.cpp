// Live reload: from saving a skin file to its new version shown, with the watcher's
// settling time included, as an author editing the skin sees it.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

#include <filesystem>
#include <fstream>

#include "app/main_form.h"
#include "skin/ex_label.h"
#include "skin/skin_form.h"
#include "offscreen_app.h"

namespace {

void WriteSkin(const std::string& path, int version) {
  // The stream is a temporary, closed at the end of this statement, so the file is complete on
  // disk before the caller starts its clock.
  std::ofstream(path) << "<skin><window id=\"w\" width=\"200\" height=\"60\"/><text id=\"t\" value=\"version " << version
                      << "\"/></skin>";
}

// The text the open skin shows: which version of it is open.
QString Shown(tavolin::TMainForm& shell) {
  // An empty result also covers a shell with no skin or several open and a form without labels, so
  // the waiting loop just goes on through such moments during a reload.
  if (shell.SkinList().size() != 1) return {};
  auto* form = dynamic_cast<tavolin::TSkinForm*>(&shell.SkinList()[0]);
  return form && form->Labels.size() ? form->Labels[0].text() : QString();
}

void BM_ReloadAfterSave(benchmark::State& state) {
  tavolin::bench::EnsureOffscreenApp();
  namespace fs = std::filesystem;
  const fs::path base = fs::temp_directory_path() / "tavolin-bench-reload";
  // Clears what an interrupted run may have left, so the shell starts with version 0 and nothing
  // else.
  fs::remove_all(base);
  fs::create_directories(base / "skin/memo");
  const std::string skin = (base / "skin/memo/memo.xml").string();
  WriteSkin(skin, 0);
  std::ofstream(base / "tavolin.config") << "<configuration><appSettings><add key=\"Window1\" value=\"skin/memo/memo.xml\"/>"
                                            "<add key=\"AutoReload\" value=\"1\"/></appSettings></configuration>";
  tavolin::TMainForm shell({base.string() + "/", (base / "tavolin.config").string()}, tavolin::DesktopShellServices());
  shell.FormCreate();
  int version = 0;
  for (auto _ : state) {
    // Each save carries a number not shown before, from 1 up; a repeated one would match the text
    // already on screen and end the wait at once.
    WriteSkin(skin, ++version);
    const QString expected = QStringLiteral("version %1").arg(version);
    QElapsedTimer clock;
    clock.start();
    while (Shown(shell) != expected && clock.elapsed() < 5000) {
      // The reload needs Qt's events to be handled, and this loop is what handles them while
      // waiting. After 5 seconds the wait is given up.
      QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // With UseManualTime this is the time that counts, in seconds: 250000000 ns become 0.25.
    state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
  }
  // The skins are closed before their folder is deleted.
  shell.SkinList().Clear();
  fs::remove_all(base);
}
BENCHMARK(BM_ReloadAfterSave)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
