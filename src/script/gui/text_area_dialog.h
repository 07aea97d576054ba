#pragma once
// `textArea`: a label, a multi-line memo and OK/Cancel/Clear.

#include <optional>
#include <string>

#include "script/gui/script_dialog.h"
#include "script/core/dialog_requests.h"

class QPlainTextEdit;

namespace scrivel::gui {

class TfrmTextArea : public ScriptDialog {
 public:
  TfrmTextArea(const TextAreaRequest& request, QWidget* parent);
  // Modal; the memo's text on OK, nothing on any other close.
  std::optional<std::string> run();

 private:
  QPlainTextEdit* mmText_;
};

}  // namespace scrivel::gui
