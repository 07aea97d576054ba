/*
 * Answers a script's dialog requests by running the matching Qt dialog over the current owner
 * window. Prompts, text areas and check lists are built on the stack and answer through run(),
 * message boxes go to a free function and file choices to QFileDialog's static calls. Each request
 * blocks until the user is done.
 */
#include "script/gui/qt_dialogs.h"

#include "script/gui/check_list_dialog.h"
#include "script/gui/message_box.h"
#include "script/gui/prompt_dialog.h"
#include "script/gui/text_area_dialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QStringList>

#include "script/gui/qt_text.h"

namespace scrivel::gui {
namespace {

// "Text files|*.txt;*.log|All|*.*" as Qt's "Text files (*.txt *.log);;All (*.*)".
QString qtFilter(const std::string& filter) {
  const QStringList parts = toQt(filter).split('|');
  QStringList filters;
  // Names and patterns come in pairs, and a last name without a pattern is dropped: "A|*.a|B"
  // gives "A (*.a)".
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    filters << parts[i] + " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
  }
  return filters.join(";;");
}

}  // namespace

// A destroyed owner reads as null through the QPointer, so the active window takes over; that can
// be null too, which leaves the dialog without a parent.
QWidget* TQtDialogs::Owner() const { return owner_ ? owner_.data() : QApplication::activeWindow(); }

MessageAnswer TQtDialogs::ShowMessageBox(const MessageBoxRequest& request) { return showMessageBox(request, Owner()); }

// Each dialog lives for one call and is gone before the answer is handed back.
std::optional<std::string> TQtDialogs::ShowPrompt(const PromptRequest& request) {
  TfrmPrompt dialog(request, Owner());
  return dialog.run();
}

std::optional<std::string> TQtDialogs::ShowTextArea(const TextAreaRequest& request) {
  TfrmTextArea dialog(request, Owner());
  return dialog.run();
}

CheckListResult TQtDialogs::ShowCheckList(const CheckListRequest& request) {
  TfrmCheckList dialog(request, Owner());
  return dialog.run();
}

std::vector<std::string> TQtDialogs::ShowFileDialog(const FileDialogRequest& request) {
  const QString title = toQt(request.title);
  const QString initial = toQt(request.initialPath);
  const QString filter = qtFilter(request.filter);
  QStringList chosen;
  switch (request.kind) {
    case FileDialogRequest::Kind::Open: chosen << QFileDialog::getOpenFileName(Owner(), title, initial, filter); break;
    case FileDialogRequest::Kind::OpenMany: chosen = QFileDialog::getOpenFileNames(Owner(), title, initial, filter); break;
    case FileDialogRequest::Kind::Save: chosen << QFileDialog::getSaveFileName(Owner(), title, initial, filter); break;
    case FileDialogRequest::Kind::Folder: chosen << QFileDialog::getExistingDirectory(Owner(), title, initial); break;
  }
  std::vector<std::string> paths;
  for (const QString& path : chosen) {
    // A cancelled single choice arrives as one empty string, so skipping it makes cancel an empty
    // list for all four kinds.
    if (!path.isEmpty()) paths.push_back(fromQt(path));
  }
  return paths;
}

}  // namespace scrivel::gui
