#pragma once
// The dialogs that scripts open (alert, confirm, msgBox, prompt, textArea, the check
// list), as the host shows them. This base shows nothing: every dialog gives its cancel
// result at once, which is right for an embedding without a user interface.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "script/core/dialog_requests.h"

namespace scrivel {

class TDialogServices {
 public:
  // `applicationTitle` is the caption of dialogs whose script gave none.
  explicit TDialogServices(std::string applicationTitle = "Scrivel") : applicationTitle_(std::move(applicationTitle)) {}
  virtual ~TDialogServices() = default;
  virtual std::string ApplicationTitle() const { return applicationTitle_; }
  virtual MessageAnswer ShowMessageBox(const MessageBoxRequest& request) {
    return decodeMessageBoxFlags(request.flags).cancelAnswer;
  }
  // The entered text, or nothing when cancelled.
  virtual std::optional<std::string> ShowPrompt(const PromptRequest& request) { return std::nullopt; }
  virtual std::optional<std::string> ShowTextArea(const TextAreaRequest& request) { return std::nullopt; }
  virtual CheckListResult ShowCheckList(const CheckListRequest& request) {
    return {false, {}, request.items.empty() ? -1 : request.index};
  }
  // The chosen paths; none when cancelled.
  virtual std::vector<std::string> ShowFileDialog(const FileDialogRequest& request) { return {}; }

 private:
  std::string applicationTitle_;
};

}  // namespace scrivel
