#pragma once
// Base of the global object's dialogs: a modal dialog with a design client size, controls
// at design positions kept at their anchors, a Japanese UI font and a caption.

#include <QDialog>
#include <QPushButton>

#include <string>

#include "script/gui/anchored_layout.h"

namespace scrivel::gui {

enum class Resizable { No, Yes };

class ScriptDialog : public QDialog {
 public:
  ScriptDialog(QWidget* parent, const QString& fontFamily, QSize designClient, QSize client,
               Resizable resizable, const std::string& caption);

 protected:
  // Adds a control at its design place.
  template <typename Widget>
  Widget* place(Widget* widget, const char* name, QRect design, int anchors) {
    widget->setObjectName(QString::fromLatin1(name));
    layout_.add(widget, design, anchors);
    return widget;
  }
  QPushButton* button(const char* name, const char* caption, QRect design);
  // Call once every control is added.
  void finishLayout();
  void resizeEvent(QResizeEvent* event) override;

 private:
  AnchoredLayout layout_;
  QSize client_;
};

}  // namespace scrivel::gui
