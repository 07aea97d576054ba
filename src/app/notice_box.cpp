/*
 * Builds a non-modal message box that lives until it is closed, so callers keep no pointer to it.
 */
#include "app/notice_box.h"

#include "app/menu_captions.h"

namespace tavolin {

void ShowNoticeBox(QMessageBox::Icon icon, const QString& text, QWidget* owner) {
  auto* box = new QMessageBox(icon, QString::fromUtf8(captions::kApplicationTitle), text, QMessageBox::Ok, owner);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setModal(false);
  box->show();
}

}  // namespace tavolin
