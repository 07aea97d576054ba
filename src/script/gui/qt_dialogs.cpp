#include "script/gui/qt_dialogs.h"

#include "script/gui/check_list_dialog.h"
#include "script/gui/message_box.h"
#include "script/gui/prompt_dialog.h"
#include "script/gui/text_area_dialog.h"

#include <QApplication>

namespace scrivel::gui {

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

}  // namespace scrivel::gui
