/*
 * Routes Qt events of the skin window and its elements to the generated script functions. Attach
 * fills a table from an element's object to its kind and script; eventFilter then looks the sender
 * up and passes the event to KeyPress or MouseEvent, while timers bypass the table through a
 * direct connection. The table and pressed_ hold plain pointers into the elements, so the elements
 * have to outlive the events. A filter result of true swallows the event, false lets the widget
 * have it.
 */
#include "skin/skin_input.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/virtual_keys.h"
#include "skin/skin_form.h"
#include "skin/window_drag.h"

namespace tavolin {
namespace {

// "OnMouseDown(){" without its "(){".
std::string EventFunction(const TElementScript& script, SkinEvent event) {
  std::string_view word = FunctionWord(event);
  // Cutting more characters than the word has is undefined, so FunctionWord has to deliver the
  // "(){" ending; id "clock" with "OnMouseDown(){" gives "clockOnMouseDown".
  word.remove_suffix(3);
  return script.id + std::string(word);
}

}  // namespace

TSkinInput::TSkinInput(TSkinForm& form) : QObject(&form), form_(form) {}

void TSkinInput::Attach() {
  targets_.clear();
  form_.installEventFilter(this);
  Watch(*form_.FormRgn, Kind::Surface, form_.FormRgn->script);
  for (const auto& label : form_.Labels) Watch(*label, Kind::Surface, label->script);
  for (const auto& image : form_.Images) Watch(*image, Kind::Surface, image->script);
  for (const auto& memo : form_.Memos) {
    Watch(*memo, Kind::TextArea, memo->script);
    // Qt delivers a scroll area's mouse events to its viewport and its key events to the area
    // itself, so both objects are watched and share one script.
    Watch(*memo->viewport(), Kind::TextArea, memo->script);
  }
  for (const auto& web : form_.WebBrowsers) Watch(*web, Kind::Browser, web->script);
  for (const auto& timer : form_.Timers) {
    const TElementScript* script = &timer->script;
    connect(timer.get(), &QTimer::timeout, this, [this, script] { Call(*script, SkinEvent::Timer); });
  }
}

void TSkinInput::Watch(QObject& object, Kind kind, const TElementScript& script) {
  targets_[&object] = {kind, &script};
  object.installEventFilter(this);
  // Without tracking, Qt reports moves only while a button is held, and OnMouseMove would stay
  // silent on hover.
  if (auto* widget = qobject_cast<QWidget*>(&object)) widget->setMouseTracking(true);
}

bool TSkinInput::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &form_) {
    // Key strokes that reach the window itself; a text area with the focus has already
    // passed its keys to the window's handler.
    if (event->type() == QEvent::KeyPress && !FocusIsTextArea()) {
      KeyPress({Kind::Surface, &form_.FormRgn->script}, static_cast<const QKeyEvent&>(*event));
    }
    return false;
  }
  const auto found = targets_.find(watched);
  if (found == targets_.end()) return false;
  const Target& target = found->second;
  if (event->type() == QEvent::KeyPress) {
    if (target.kind == Kind::TextArea) KeyPress(target, static_cast<const QKeyEvent&>(*event));
    return false;
  }
  return MouseEvent(target, *event);
}

bool TSkinInput::MouseEvent(const Target& target, QEvent& event) {
  const bool surface = target.kind == Kind::Surface;
  // This first switch lets paint, resize and other events through before the pass-through test,
  // which would otherwise swallow them and leave the surface undrawn.
  switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::Wheel:
      break;
    default:
      return false;
  }
  // Clicks on the window's surface belong to whatever lies below while they pass through.
  if (surface && form_.Through()) return true;
  if (target.kind == Kind::Browser) return false;
  switch (event.type()) {
    case QEvent::Enter: Call(*target.script, SkinEvent::MouseEnter); return false;
    case QEvent::Leave: Call(*target.script, SkinEvent::MouseLeave); return false;
    case QEvent::MouseMove: Call(*target.script, SkinEvent::MouseMove); return false;
    case QEvent::MouseButtonDblClick:
      form_.hide();
      return true;
    case QEvent::MouseButtonPress:
      MousePress(target, static_cast<const QMouseEvent&>(event));
      // Swallowed on a surface, but passed on in a text area so that it can still place its cursor
      // and select text.
      return surface;
    case QEvent::MouseButtonRelease:
      if (static_cast<const QMouseEvent&>(event).button() == Qt::LeftButton) Call(*target.script, SkinEvent::MouseUp);
      return surface;
    default:
      return false;
  }
}

void TSkinInput::MousePress(const Target& target, const QMouseEvent& event) {
  if (event.button() != Qt::LeftButton) return;
  Call(*target.script, SkinEvent::MouseDown);
  // Asked after the script call, because OnMouseDown may have hidden the window, and a hidden
  // window is not dragged.
  if (target.kind == Kind::TextArea || !form_.isVisible()) return;
  pressed_ = target.script;
  form_.Drag().onFinished = [this] {
    if (pressed_) Call(*pressed_, SkinEvent::MouseUp);
    pressed_ = nullptr;
  };
  form_.Drag().Start(event.globalPosition().toPoint());
}

void TSkinInput::KeyPress(const Target& target, const QKeyEvent& event) {
  // The window sees every key first, then the text area that has the focus.
  if (target.kind == Kind::TextArea) KeyPress({Kind::Surface, &form_.FormRgn->script}, event);
  // An empty body skips system_setKey as well; otherwise the key code goes first, so that it is
  // set by the time the handler runs.
  if (target.script->bodies[SkinEvent::KeyDown].empty()) return;
  form_.CallScript("system_setKey", std::to_string(WindowsVirtualKey(event)));
  Call(*target.script, SkinEvent::KeyDown);
}

bool TSkinInput::FocusIsTextArea() const {
  const auto found = targets_.find(QApplication::focusWidget());
  return found != targets_.end() && found->second.kind == Kind::TextArea;
}

void TSkinInput::Call(const TElementScript& script, SkinEvent event) {
  if (script.bodies[event].empty()) return;
  form_.CallScript(EventFunction(script, event), "");
}

}  // namespace tavolin
