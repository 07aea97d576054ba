#pragma once
// `prompt`: a label, a one-line edit and OK/Cancel.

#include <optional>
#include <string>

#include "script/gui/script_dialog.h"
#include "script/core/dialog_requests.h"

class QLineEdit;

namespace scrivel::gui {

class TfrmPrompt : public ScriptDialog {
 public:
  TfrmPrompt(const PromptRequest& request, QWidget* parent);
  // Modal; the edited text on OK, nothing on any other close.
  std::optional<std::string> run();

 private:
  QLineEdit* edtPrompt_;
};

}  // namespace scrivel::gui
