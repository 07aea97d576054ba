/*
 * Shows a request's items as a list with tick boxes in a fixed-size modal dialog and hands the
 * choices back. The constructor builds the controls and ends by applying the anchored layout for
 * the requested client size. run() then blocks until the dialog closes and reads the answer from
 * the list widget itself.
 */
#include "script/gui/check_list_dialog.h"

#include "script/gui/qt_text.h"

#include <QLabel>
#include <QListWidget>

namespace scrivel::gui {

TfrmCheckList::TfrmCheckList(const CheckListRequest& request, QWidget* parent)
    : ScriptDialog(parent, QString::fromUtf8("ＭＳ Ｐゴシック"),
                   QSize(CheckListRequest::kClientWidth, CheckListRequest::kClientHeight),
                   QSize(request.clientWidth, request.clientHeight), Resizable::No, request.caption) {
  place(new QLabel(toQt(request.text), this), "lblText", QRect(16, 8, 0, 0), kAnchorLeftTop);
  lbCheck_ = place(new QListWidget(this), "lbCheck", QRect(8, 26, 321, 207), kAnchorAll);
  lbCheck_->setUniformItemSizes(true);
  for (std::size_t i = 0; i < request.items.size(); ++i) {
    auto* item = new QListWidgetItem(toQt(request.items[i]), lbCheck_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // The tick values may be fewer than the items: three items with one value leave rows 1 and 2
    // unticked.
    const bool on = i < request.checked.size() && request.checked[i];
    item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    item->setSizeHint(QSize(0, 12));
  }
  if (request.index >= 0 && request.index < lbCheck_->count()) lbCheck_->setCurrentRow(request.index);
  QPushButton* ok = button("btnOK", "OK", QRect(336, 26, 75, 25));
  ok->setDefault(true);
  QPushButton* cancel = button("btnCancel", "Cancel", QRect(336, 57, 75, 25));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  finishLayout();
}

CheckListResult TfrmCheckList::run() {
  CheckListResult result;
  result.accepted = exec() == QDialog::Accepted;
  // After a cancel the marks stay empty, so test accepted before indexing them.
  if (result.accepted)
    for (int i = 0; i < lbCheck_->count(); ++i) result.checked.push_back(lbCheck_->item(i)->checkState() == Qt::Checked);
  result.index = lbCheck_->currentRow();
  return result;
}

}  // namespace scrivel::gui
