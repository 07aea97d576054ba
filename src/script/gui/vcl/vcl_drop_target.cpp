/*
 * Turns drag and drop on a widget into script events by filtering the widget's events, with no
 * subclass needed. A drag is accepted when it carries URLs or text. The drop then fires at most
 * one event with the wrapper, the screen position and the data, files going before text.
 */
#include "script/gui/vcl/vcl_drop_target.h"

#include <QAbstractScrollArea>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "script/core/object.h"
#include "script/ext/strings_object.h"
#include "script/gui/qt_text.h"
#include "script/gui/vcl/vcl_wrapper.h"

namespace scrivel::gui {

namespace {

// Scrolling views take drops on their viewport.
QWidget* dropWidget(QWidget* widget) {
  auto* area = qobject_cast<QAbstractScrollArea*>(widget);
  return area ? area->viewport() : widget;
}

}  // namespace

// The wrapper is neither owned nor watched, so it must outlive this filter.
TVclDropTarget::TVclDropTarget(QWidget* widget, TJVCLPersistent* wrapper) : widget_(dropWidget(widget)), wrapper_(wrapper) {
  widget_->setAcceptDrops(true);
  widget_->installEventFilter(this);
}

TVclDropTarget::~TVclDropTarget() {
  // The widget may have been destroyed first, which clears the QPointer.
  if (!widget_) return;
  widget_->removeEventFilter(this);
  widget_->setAcceptDrops(false);
}

bool TVclDropTarget::eventFilter(QObject* watched, QEvent* event) {
  if (watched != widget_) return false;
  if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
    auto* drag = static_cast<QDropEvent*>(event);
    if (drag->mimeData()->hasUrls() || drag->mimeData()->hasText()) drag->acceptProposedAction();
    // Returning true keeps the widget's own drag handling from running.
    return true;
  }
  if (event->type() != QEvent::Drop) return false;
  auto* drop = static_cast<QDropEvent*>(event);
  const QPoint at = widget_->mapToGlobal(drop->position().toPoint());
  const QMimeData* data = drop->mimeData();
  TJValueList args;
  args.AddObject(wrapper_);
  args.AddInteger(at.x());
  args.AddInteger(at.y());
  if (data->hasUrls()) {
    std::string lines;
    for (const QUrl& url : data->urls()) {
      // One path per line, each ended by a line break; URLs that are not local files are skipped.
      if (url.isLocalFile()) lines += fromQt(url.toLocalFile()) + "\r\n";
    }
    drop->acceptProposedAction();
    // With no local file among the URLs the drop is consumed, but no event fires.
    if (lines.empty()) return true;
    TJValueList text;
    text.AddString(TJString(lines));
    args.AddObject(NewObject<TJStringsObject>(wrapper_->Engine(), &text));
    wrapper_->Fire("onDragDropFiles", args);
    return true;
  }
  if (data->hasText()) {
    drop->acceptProposedAction();
    args.AddString(TJString(fromQt(data->text())));
    wrapper_->Fire("onDragDropText", args);
  }
  return true;
}

}  // namespace scrivel::gui
