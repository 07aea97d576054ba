#pragma once
// The dialogs that scripts open (alert, confirm, msgBox, prompt, textArea, the check
// list), as the host shows them. This base shows nothing: every dialog gives its cancel
// result at once, which is right for an embedding without a user interface.

#include <optional>
#include <string>

#include "script/core/dialog_requests.h"

namespace scrivel {

class TDialogServices {
 public:
  virtual ~TDialogServices() = default;
  // The caption of dialogs whose script gave none.
  virtual std::string ApplicationTitle() const { return "Scrivel"; }
  virtual MessageAnswer ShowMessageBox(const MessageBoxRequest& request) {
    return decodeMessageBoxFlags(request.flags).cancelAnswer;
  }
  // The entered text, or nothing when cancelled.
  virtual std::optional<std::string> ShowPrompt(const PromptRequest& request) { return std::nullopt; }
  virtual std::optional<std::string> ShowTextArea(const TextAreaRequest& request) { return std::nullopt; }
  virtual CheckListResult ShowCheckList(const CheckListRequest& request) {
    return {false, {}, request.items.empty() ? -1 : request.index};
  }
};

}  // namespace scrivel
