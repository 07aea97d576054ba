/*
 * Turns a request's flag word into a QMessageBox and the pressed button back into a script answer.
 * The flags are decoded once into icon, buttons, default and cancel answer, and two helpers put
 * the icon and the buttons' roles into Qt's terms. A map from button to answer, kept for the one
 * call, ties the click to its answer.
 */
#include "script/gui/message_box.h"

#include "script/gui/qt_text.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <map>

namespace scrivel::gui {
namespace {

QMessageBox::Icon qtIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::None: break;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::ButtonRole roleOf(MessageAnswer answer) {
  switch (answer) {
    case MessageAnswer::Ok: case MessageAnswer::Yes: return QMessageBox::AcceptRole;
    case MessageAnswer::No: return QMessageBox::NoRole;
    case MessageAnswer::Cancel: case MessageAnswer::Abort: return QMessageBox::RejectRole;
    default: return QMessageBox::ActionRole;
  }
}

}  // namespace

MessageAnswer showMessageBox(const MessageBoxRequest& request, QWidget* owner) {
  const MessageBoxStyle style = decodeMessageBoxFlags(request.flags);
  // A weak pointer, because the window may be destroyed while exec() runs its event loop.
  QPointer<QWidget> active = QApplication::activeWindow();
  QMessageBox box(qtIcon(style.icon), toQt(request.caption), toQt(request.text), QMessageBox::NoButton, owner);
  box.setObjectName(QStringLiteral("messageBox"));
  std::map<QAbstractButton*, MessageAnswer> answers;
  for (std::size_t i = 0; i < style.buttons.size(); ++i) {
    const MessageAnswer answer = style.buttons[i];
    QPushButton* b = box.addButton(toQt(messageButtonCaption(answer)), roleOf(answer));
    answers[b] = answer;
    if (i == style.defaultButton) box.setDefaultButton(b);
    if (style.closable && answer == style.cancelAnswer) box.setEscapeButton(b);
  }
  box.exec();
  if (active) active->activateWindow();
  // With custom buttons the clicked button tells the answer, not the result of exec(); if none was
  // clicked, the cancel answer stands in.
  const auto found = answers.find(box.clickedButton());
  return found != answers.end() ? found->second : style.cancelAnswer;
}

}  // namespace scrivel::gui
