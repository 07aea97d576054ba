/*
 * Asks for one line of text in a fixed-size modal dialog. The height is that of the design and the
 * width comes from the request, so the label and edit stretch while the buttons move with the
 * right edge. Everything is laid out before run() blocks for the answer.
 */
#include "script/gui/prompt_dialog.h"

#include "script/gui/qt_text.h"

#include <QLabel>
#include <QLineEdit>

namespace scrivel::gui {

TfrmPrompt::TfrmPrompt(const PromptRequest& request, QWidget* parent)
    : ScriptDialog(parent, QStringLiteral("MS UI Gothic"),
                   QSize(PromptRequest::kClientWidth, PromptRequest::kClientHeight),
                   QSize(request.clientWidth, PromptRequest::kClientHeight), Resizable::No, request.caption) {
  auto* label = place(new QLabel(toQt(request.text), this), "lblText", QRect(12, 8, 381, 29), kAnchorLeftTopRight);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  edtPrompt_ = place(new QLineEdit(toQt(request.defaultText), this), "edtPrompt", QRect(10, 41, 385, 20),
                     kAnchorLeftTopRight);
  if (request.passwordChar != 0) {
    // The character passes through toQt as a single byte and its code goes into the style: '*'
    // gives 42. An empty conversion keeps the style's own mask.
    const QString mask = toQt(std::string(1, static_cast<char>(request.passwordChar)));
    edtPrompt_->setEchoMode(QLineEdit::Password);
    if (!mask.isEmpty())
      edtPrompt_->setStyleSheet(QStringLiteral("lineedit-password-character: %1").arg(mask.at(0).unicode()));
  }
  QPushButton* ok = button("btnOK", "OK", QRect(408, 8, 75, 25));
  ok->setDefault(true);
  QPushButton* cancel = button("btnCancel", "Cancel", QRect(408, 40, 75, 25));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  finishLayout();
  edtPrompt_->setFocus();
}

std::optional<std::string> TfrmPrompt::run() {
  // An empty edit accepted with OK returns an empty string, which differs from nullopt.
  if (exec() != QDialog::Accepted) return std::nullopt;
  return fromQt(edtPrompt_->text());
}

}  // namespace scrivel::gui
