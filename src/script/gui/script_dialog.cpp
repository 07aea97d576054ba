/*
 * Gives derived dialogs their font, caption, size and anchored layout. Their constructors add the
 * controls and then call finishLayout() for the first placement; from then on resize events repeat
 * it with the new size.
 */
#include "script/gui/script_dialog.h"

#include "script/gui/qt_text.h"

#include <QResizeEvent>

namespace scrivel::gui {

ScriptDialog::ScriptDialog(QWidget* parent, const QString& fontFamily, QSize designClient, QSize client,
                           Resizable resizable, const std::string& caption)
    : QDialog(parent), layout_(designClient), client_(client) {
  QFont font(fontFamily);
  font.setPixelSize(12);
  setFont(font);
  setWindowTitle(toQt(caption));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  if (resizable == Resizable::No) {
    setFixedSize(client);
  } else {
    resize(client);
    setMinimumSize(200, 200);
  }
}

QPushButton* ScriptDialog::button(const char* name, const char* caption, QRect design) {
  auto* b = new QPushButton(QString::fromUtf8(caption), this);
  // Buttons in a QDialog are auto-default, so Enter could press whichever has the focus; with this
  // off, a dialog names its default by setDefault().
  b->setAutoDefault(false);
  return place(b, name, design, kAnchorTopRight);
}

void ScriptDialog::finishLayout() { layout_.apply(client_); }

void ScriptDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  layout_.apply(event->size());
}

}  // namespace scrivel::gui
