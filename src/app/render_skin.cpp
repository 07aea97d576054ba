/*
 * Renders one skin to a PNG by loading it as a real window, letting events run for a while and
 * saving what it shows. The window sits in a local skin list that serves as the application's list
 * until the end, after success and failure alike. Thrown errors and messages from the skin both
 * end in the same status.
 */
#include "app/render_skin.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFileInfo>

#include <ostream>

#include "app/skin_list.h"
#include "skin/qt_text.h"
#include "skin/skin_form.h"
#include "skin/window_snapshot.h"
#include "skin/skin_loader.h"

namespace tavolin {
namespace {

// The loop body runs before the first check, so a duration of 0 still makes one pass over the
// pending events.
void ProcessEventsFor(int milliseconds) {
  QDeadlineTimer deadline(milliseconds);
  do {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  } while (!deadline.hasExpired());
}

}  // namespace

int RenderSkin(const std::string& skinFile, const std::string& pngFile, int afterMs, TStoredSettings stored,
               std::ostream& err) {
  // The window is found by the full path, as when the shell opens it.
  const std::string path = FromQt(QFileInfo(QString::fromStdString(skinFile)).absoluteFilePath());
  TFormList open;
  SetApplicationSkinList(&open);
  int status = 0;
  try {
    auto created = std::make_unique<TSkinForm>(path);
    TSkinForm& form = *created;
    // The list owns the window from here on, and `form` is valid until Clear.
    open.Add(std::move(created));
    form.SetStoreWriting(TStoreWriting::Never);
    form.SetStoredSettings(stored);
    // Set before LoadSkin so that problems met while loading are caught too. It refers to locals,
    // which outlive the window.
    form.showMessage = [&](const QString& text) {
      err << "tavolin: " << text.toStdString() << "\n";
      status = 1;
    };
    form.LoadSkin();
    form.ShowSkin();
    if (status == 0) {
      ProcessEventsFor(afterMs);
      if (!ShownImage(form).save(QString::fromStdString(pngFile), "PNG")) {
        err << "tavolin: " << pngFile << ": the picture cannot be written\n";
        status = 1;
      }
    }
  } catch (const std::exception& error) {
    err << "tavolin: " << ErrorTextUtf8(error) << "\n";
    status = 1;
  }
  // The window goes while the list is still registered; the pointer is then withdrawn before the
  // local list ends.
  open.Clear();
  SetApplicationSkinList(nullptr);
  return status;
}

}  // namespace tavolin
