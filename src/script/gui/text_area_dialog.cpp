/*
 * Edits several lines of text in a resizable modal dialog. The memo is anchored on all sides and
 * takes up extra room, while the buttons keep to the top right. Clear acts on the memo and leaves
 * the dialog open, whereas OK and Cancel end exec().
 */
#include "script/gui/text_area_dialog.h"

#include "script/gui/qt_text.h"

#include <QLabel>
#include <QPlainTextEdit>

namespace scrivel::gui {

TfrmTextArea::TfrmTextArea(const TextAreaRequest& request, QWidget* parent)
    : ScriptDialog(parent, QStringLiteral("MS UI Gothic"),
                   QSize(TextAreaRequest::kClientWidth, TextAreaRequest::kClientHeight),
                   QSize(request.clientWidth, request.clientHeight), Resizable::Yes, request.caption) {
  // The zero-size rectangle makes the layout keep the label's natural size.
  place(new QLabel(toQt(request.text), this), "lblText", QRect(10, 8, 0, 0), kAnchorLeftTop);
  mmText_ = place(new QPlainTextEdit(this), "mmText", QRect(6, 26, 395, 243), kAnchorAll);
  mmText_->setPlainText(toQt(request.initialText));
  mmText_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QPushButton* ok = button("btnOK", "OK", QRect(410, 28, 75, 25));
  QPushButton* cancel = button("btnCancel", "Cancel", QRect(410, 59, 75, 25));
  QPushButton* clear = button("btnClear", "Clear", QRect(410, 91, 75, 25));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(clear, &QPushButton::clicked, mmText_, &QPlainTextEdit::clear);
  finishLayout();
  mmText_->setFocus();
}

// The widget gives single LF breaks, so widening them doubles no CR. An accepted empty memo still
// yields a string, not nullopt.
std::optional<std::string> TfrmTextArea::run() {
  if (exec() != QDialog::Accepted) return std::nullopt;
  // The memo's lines end in CR LF, as the script's other texts do.
  return fromQt(mmText_->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
}

}  // namespace scrivel::gui
