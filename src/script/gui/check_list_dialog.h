#pragma once
// `CheckListBox.execute`: a label, a list of checkable items and OK/Cancel.

#include "script/gui/script_dialog.h"
#include "script/core/dialog_requests.h"

class QListWidget;

namespace scrivel::gui {

class TfrmCheckList : public ScriptDialog {
 public:
  TfrmCheckList(const CheckListRequest& request, QWidget* parent);
  // Modal; the check marks on OK, the selected item in every case.
  CheckListResult run();

 private:
  QListWidget* lbCheck_;
};

}  // namespace scrivel::gui
