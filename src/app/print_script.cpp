#include "app/print_script.h"

#include <QDir>
#include <QFileInfo>

#include <ostream>

#include "app/menu_captions.h"
#include "script/core/scrivel.h"
#include "skin/qt_text.h"
#include "skin/skin_engine.h"
#include "skin/skin_form.h"
#include "skin/skin_loader.h"

namespace tavolin {

int PrintSkinScript(const std::string& skinFile, std::ostream& out, std::ostream& err) {
  // The window is found by the full path, as when the shell opens it.
  std::string path = FromQt(QFileInfo(QString::fromStdString(skinFile)).absoluteFilePath());
  // Only the generated text is wanted: no script runs.
  SetSkinEngineFactory({});
  try {
    TSkinForm form(path);
    form.SetStoreWriting(TStoreWriting::Never);
    form.LoadSkin();
    out << scrivel::codepage::toUtf8(form.Script.Script());
    out.flush();
    // Compiling only parses, so a bare engine tells whether the skin's script would run.
    scrivel::TScrivel engine;
    std::string report;
    engine.OnError = [&report](scrivel::TJBaseScrivel&, int, const std::string& text) { report = text; };
    if (engine.Compile(form.Script.Script())) return 0;
    const TSkinReport located = form.Script.Locate(report);
    err << "tavolin: " << scrivel::codepage::toUtf8(path);
    if (located.skinLine > 0) err << ":" << located.skinLine;
    err << ": " << captions::kCompileFailed << ": " << scrivel::codepage::toUtf8(located.text) << "\n";
    return 1;
  } catch (const std::exception& error) {
    err << "tavolin: " << ErrorTextUtf8(error) << "\n";
    return 1;
  }
}

}  // namespace tavolin
