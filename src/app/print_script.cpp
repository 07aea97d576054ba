#include "app/print_script.h"

#include <QDir>
#include <QFileInfo>

#include <ostream>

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
    return 0;
  } catch (const std::exception& error) {
    err << "tavolin: " << ErrorTextUtf8(error) << "\n";
    return 1;
  }
}

}  // namespace tavolin
