#pragma once
// Makes a windowed control take dropped files and text and hand them to its wrapper's
// onDragDropFiles and onDragDropText.

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace scrivel::gui {

class TJVCLPersistent;

class TVclDropTarget : public QObject {
 public:
  TVclDropTarget(QWidget* widget, TJVCLPersistent* wrapper);
  ~TVclDropTarget() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> widget_;
  TJVCLPersistent* wrapper_;
};

}  // namespace scrivel::gui
