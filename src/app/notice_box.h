#pragma once

#include <QMessageBox>

namespace tavolin {

// Shows a message box titled "Tavolin" that does not wait for its answer and frees itself
// when closed: what one skin reports never holds back the others.
void ShowNoticeBox(QMessageBox::Icon icon, const QString& text, QWidget* owner = nullptr);

}  // namespace tavolin
