#pragma once
// The dialogs of scripts as real Qt dialogs, modal over the owner window (or the
// application's active window when there is none).

#include <QPointer>
#include <QWidget>

#include "script/core/dialog_services.h"

namespace scrivel::gui {

class TQtDialogs : public TDialogServices {
 public:
  explicit TQtDialogs(std::string applicationTitle) : TDialogServices(std::move(applicationTitle)) {}
  // The window the dialogs belong to; none: the active window.
  void SetOwner(QWidget* owner) { owner_ = owner; }
  // The owner the program set (none: the script's windows stand on their own).
  QWidget* ExplicitOwner() const { return owner_; }

  MessageAnswer ShowMessageBox(const MessageBoxRequest& request) override;
  std::optional<std::string> ShowPrompt(const PromptRequest& request) override;
  std::optional<std::string> ShowTextArea(const TextAreaRequest& request) override;
  CheckListResult ShowCheckList(const CheckListRequest& request) override;
  std::vector<std::string> ShowFileDialog(const FileDialogRequest& request) override;

 private:
  QWidget* Owner() const;

  QPointer<QWidget> owner_;
};

}  // namespace scrivel::gui
