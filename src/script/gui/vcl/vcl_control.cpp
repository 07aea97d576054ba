/*
 * Joins Qt widgets to the control model that scripts see: an adapter watches its widget through an
 * event filter and turns mouse, key, focus and resize events into TVclEvent signals. Changes of
 * position, visibility and alignment end in the parent's realign, which sets the geometry of the
 * aligned widgets directly and so does not come back through setBounds. When a client area is
 * resized, the anchored children move first, by the difference to the size kept in client_, and
 * then the aligned ones are laid out.
 */
#include "script/gui/vcl/vcl_control.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QToolTip>

#include "platform/virtual_keys.h"
#include "script/gui/vcl/vcl_form.h"
#include "script/gui/vcl/vcl_standard_controls.h"

namespace scrivel::gui::vcl {

// Red sits in the low byte: 0x00FF8000 gives red 0, green 128, blue 255. Bits above the lower 24
// are dropped.
QColor colorFromVcl(int color) { return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }
int colorToVcl(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

QString shiftStateText(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
  QStringList names;
  if (modifiers & Qt::ShiftModifier) names << QStringLiteral("ssShift");
  if (modifiers & Qt::AltModifier) names << QStringLiteral("ssAlt");
  if (modifiers & Qt::ControlModifier) names << QStringLiteral("ssCtrl");
  if (buttons & Qt::LeftButton) names << QStringLiteral("ssLeft");
  if (buttons & Qt::RightButton) names << QStringLiteral("ssRight");
  if (buttons & Qt::MiddleButton) names << QStringLiteral("ssMiddle");
  return names.join(QLatin1Char(','));
}

namespace {

QString buttonName(Qt::MouseButton button) {
  switch (button) {
    case Qt::RightButton: return QStringLiteral("mbRight");
    case Qt::MiddleButton: return QStringLiteral("mbMiddle");
    default: return QStringLiteral("mbLeft");
  }
}

}  // namespace

// ---- TVclControl

TVclControl::TVclControl(QWidget* widget, TVclWinControl* parent)
    : TVclComponent(widget), widget_(widget), font_(new TVclFont(widget, this)) {
  widget->installEventFilter(this);
  // Without tracking, Qt sends moves only while a button is held, and OnMouseMove would miss the
  // rest.
  widget->setMouseTracking(true);
  if (parent) setParentControl(parent);
}

QObject* TVclControl::holder() const { return widget_ ? widget_->parentWidget() : nullptr; }

TVclWinControl* TVclControl::parentControl() const {
  for (QWidget* w = widget_ ? widget_->parentWidget() : nullptr; w; w = w->parentWidget()) {
    if (auto* c = qobject_cast<TVclWinControl*>(componentOf(w))) return c;
  }
  return nullptr;
}

void TVclControl::setParentControl(TVclWinControl* parent) {
  widget_->setParent(parent ? parent->clientWidget() : nullptr);
  // Qt hides a widget when its parent changes, so it has to be shown again unless the script made
  // it invisible.
  if (parent && visible_) widget_->show();
  if (parent) parent->realign();
}

// A control without a parent stays hidden: it would be a window of its own.
void TVclControl::setVisible(bool visible) {
  visible_ = visible;
  if (widget_->parentWidget()) widget_->setVisible(visible);
  if (auto* p = parentControl()) p->realign();
}

void TVclControl::release() {
  if (!widget_) return;
  widget_->hide();
  // Deferred to the event loop, since a handler running inside the widget's own event may ask for
  // the release.
  widget_->deleteLater();
}

void TVclControl::setBounds(int left, int top, int width, int height) {
  widget_->setGeometry(left, top, qMax(0, width), qMax(0, height));
  // An aligned control is put back at its edge here: of new bounds on an alTop one only the height
  // lasts.
  if (auto* p = parentControl()) p->realign();
}

void TVclControl::setAlign(TAlign align) {
  align_ = align;
  if (auto* p = parentControl()) p->realign();
}

void TVclControl::setAnchors(TAnchors anchors) { anchors_ = anchors; }

void TVclControl::setHint(const QString& hint) {
  hint_ = hint;
  widget_->setToolTip(showHint_ ? hint : QString());
}

void TVclControl::setShowHint(bool on) {
  showHint_ = on;
  setHint(hint_);
}

int TVclControl::color() const { return colorToVcl(widget_->palette().color(widget_->backgroundRole())); }

void TVclControl::setColor(int color) {
  QPalette p = widget_->palette();
  p.setColor(widget_->backgroundRole(), colorFromVcl(color));
  p.setColor(QPalette::Base, colorFromVcl(color));
  widget_->setPalette(p);
  widget_->setAutoFillBackground(true);
}

void TVclControl::followParent(QSize oldClient, QSize newClient) {
  // client_ starts as an invalid size, so the first resize moves nothing and only sets the base
  // for later ones. Aligned children are left to realign.
  if (align_ != alNone || oldClient.isEmpty()) return;
  QRect r = widget_->geometry();
  int dx = newClient.width() - oldClient.width(), dy = newClient.height() - oldClient.height();
  if (anchors_ & akRight) {
    // When the parent grows from 200 to 250, dx is 50: a child at 100 and 80 wide becomes 130 wide
    // if held left and right, and moves to 150 if held right only.
    if (anchors_ & akLeft) r.setWidth(qMax(0, r.width() + dx)); else r.moveLeft(r.left() + dx);
  }
  if (anchors_ & akBottom) {
    if (anchors_ & akTop) r.setHeight(qMax(0, r.height() + dy)); else r.moveTop(r.top() + dy);
  }
  widget_->setGeometry(r);
}

// Returns false so that the widget still handles the event itself. Qt sends the second press of a
// double click as MouseButtonDblClick, so that press raises OnDblClick in place of OnMouseDown.
bool TVclControl::mouseEvent(QEvent* event) {
  auto* m = static_cast<QMouseEvent*>(event);
  QPoint p = m->position().toPoint();
  TVclEvent e;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      e.args = {buttonName(m->button()), shiftStateText(m->modifiers(), m->buttons()), p.x(), p.y()};
      emit OnMouseDown(&e);
      break;
    case QEvent::MouseButtonRelease:
      e.args = {buttonName(m->button()), shiftStateText(m->modifiers(), m->buttons()), p.x(), p.y()};
      emit OnMouseUp(&e);
      // widget_ is tested again because the OnMouseUp handler may have destroyed the widget. A
      // release outside the widget is no click.
      if (m->button() == Qt::LeftButton && clicksByMouse() && widget_ && widget_->rect().contains(p)) {
        notify(&TVclControl::OnClick);
      }
      break;
    case QEvent::MouseButtonDblClick:
      notify(&TVclControl::OnDblClick);
      break;
    default:
      e.args = {shiftStateText(m->modifiers(), m->buttons()), p.x(), p.y()};
      emit OnMouseMove(&e);
      break;
  }
  return false;
}

bool TVclControl::eventFilter(QObject* watched, QEvent* event) {
  if (watched == widget_) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
        return mouseEvent(event);
      default:
        break;
    }
  }
  return TVclComponent::eventFilter(watched, event);
}

// ---- TVclWinControl

TVclWinControl::TVclWinControl(QWidget* widget, TVclWinControl* parent) : TVclControl(widget, parent) {
  // Key events go to the proxy, not to the widget that names it, so the proxy must be set before
  // this constructor runs.
  if (QWidget* proxy = widget->focusProxy()) proxy->installEventFilter(this);
}

// A hidden widget hears of its new size only when shown: the children follow at once.
void TVclWinControl::setBounds(int left, int top, int width, int height) {
  TVclControl::setBounds(left, top, width, height);
  realign();
}

// For a derived class to call once its client widget exists: in this class's constructor the
// virtual clientWidget() would still return the widget itself.
void TVclWinControl::watchClient() {
  if (clientWidget() != widget()) clientWidget()->installEventFilter(this);
}

QList<TVclControl*> TVclWinControl::controls() const {
  QList<TVclControl*> out;
  for (QObject* child : clientWidget()->children()) {
    auto* c = qobject_cast<TVclControl*>(componentOf(child));
    if (c && c->widget() == child) out.append(c);
  }
  return out;
}

void TVclWinControl::setAlignDisabled(bool disabled) {
  // A flag, not a count: one enabling ends any number of disablings.
  alignDisabled_ = disabled;
  if (!disabled) realign();
}

// Gives out the client area edge by edge, and alClient gets the remainder. In a 200 by 100 area an
// alTop child 20 high leaves 200 by 80, an alLeft one 50 wide then gets (0, 20) with 50 by 80, and
// alClient gets (50, 20) with 150 by 80.
void TVclWinControl::realign() {
  if (alignDisabled_) return;
  QRect area = clientWidget()->rect();
  const QList<TVclControl*> children = controls();
  for (TAlign pass : {alTop, alBottom, alLeft, alRight, alClient}) {
    for (TVclControl* c : children) {
      // isHidden, not isVisible: children of a form that is not shown yet are laid out too.
      if (c->align() != pass || c->widget()->isHidden()) continue;
      QWidget* w = c->widget();
      switch (pass) {
        case alTop:
          w->setGeometry(area.left(), area.top(), area.width(), w->height());
          area.setTop(area.top() + w->height());
          break;
        case alBottom:
          // QRect::bottom() is top + height - 1, hence the + 1: in an area 100 high, a child 20
          // high starts at 99 + 1 - 20 = 80.
          w->setGeometry(area.left(), area.bottom() + 1 - w->height(), area.width(), w->height());
          area.setBottom(area.bottom() - w->height());
          break;
        case alLeft:
          w->setGeometry(area.left(), area.top(), w->width(), area.height());
          area.setLeft(area.left() + w->width());
          break;
        case alRight:
          w->setGeometry(area.right() + 1 - w->width(), area.top(), w->width(), area.height());
          area.setRight(area.right() - w->width());
          break;
        default:
          w->setGeometry(area);
          break;
      }
    }
  }
}

// The form hears a key first when it previews keys; a handler that sets the key to 0
// keeps it from the rest.
QList<TVclWinControl*> TVclWinControl::keyReceivers() {
  QList<TVclWinControl*> receivers;
  auto* form = qobject_cast<TVclForm*>(componentOf(widget()->window()));
  if (form && form != this && form->keyPreview()) receivers << form;
  receivers << this;
  return receivers;
}

// Enter clicks the form's Default button (unless a memo takes it), Escape its Cancel one.
bool TVclWinControl::clickDialogButton(const QKeyEvent& key, QObject* watched) {
  const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
  // The keypad modifier is let through because the keypad's Enter carries it; with Shift, Ctrl or
  // Alt the key is left to the control.
  if (!(enter || key.key() == Qt::Key_Escape) || key.modifiers() & ~Qt::KeypadModifier) return false;
  if (enter && qobject_cast<QPlainTextEdit*>(watched)) return false;
  for (QPushButton* b : widget()->window()->findChildren<QPushButton*>()) {
    auto* button = qobject_cast<TVclButton*>(componentOf(b));
    if (!button || !b->isVisible() || !b->isEnabled()) continue;
    if (enter ? button->isDefault() : button->isCancel()) {
      button->click();
      return true;
    }
  }
  return false;
}

// A key press goes through OnKeyDown, then the dialog buttons, then OnKeyPress, and stops at the
// first that takes it; a release raises OnKeyUp alone. Returning true keeps the event from the
// widget.
bool TVclWinControl::keyEvent(QObject* watched, QEvent* event) {
  auto* k = static_cast<QKeyEvent*>(event);
  const QList<TVclWinControl*> receivers = keyReceivers();
  TVclEvent down;
  down.args = {tavolin::WindowsVirtualKey(*k), shiftStateText(k->modifiers(), Qt::NoButton)};
  // Entry 0 is the one read back after a handler. The receivers share the event, so the control
  // sees what the form's handler left there.
  down.writeBack = 0;
  for (TVclWinControl* r : receivers) {
    if (event->type() == QEvent::KeyRelease) emit r->OnKeyUp(&down); else emit r->OnKeyDown(&down);
    if (down.args[0].toInt() == 0) return true;
  }
  if (event->type() == QEvent::KeyRelease) return false;
  if (clickDialogButton(*k, watched)) return true;
  if (k->text().isEmpty()) return false;
  const char32_t original = k->text().toUcs4().value(0);
  TVclEvent press;
  press.args = {static_cast<int>(original)};
  press.writeBack = 0;
  for (TVclWinControl* r : receivers) {
    emit r->OnKeyPress(&press);
    if (press.args[0].toInt() == 0) return true;
  }
  const int replaced = press.args[0].toInt();
  if (static_cast<char32_t>(replaced) == original) return false;
  // A changed character reaches the control in place of the typed one.
  QString text = QString::fromUcs4(reinterpret_cast<const char32_t*>(&replaced), 1);
  QKeyEvent changed(QEvent::KeyPress, Qt::Key_unknown, k->modifiers(), text);
  // With the filter in place the sent event would come back here and raise the key events a second
  // time. sendEvent returns after delivery, so the filter can be put back at once.
  watched->removeEventFilter(this);
  QCoreApplication::sendEvent(watched, &changed);
  watched->installEventFilter(this);
  return true;
}

bool TVclWinControl::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      if (watched == widget() || watched == widget()->focusProxy()) return keyEvent(watched, event);
      break;
    case QEvent::FocusIn:
      if (watched == widget()) notify(&TVclWinControl::OnEnter);
      break;
    case QEvent::FocusOut:
      if (watched == widget()) notify(&TVclWinControl::OnExit);
      break;
    case QEvent::Resize:
      if (watched == clientWidget()) {
        QSize now = clientWidget()->size();
        // client_ must still hold the old size here; it is updated only after the children have
        // followed.
        for (TVclControl* c : controls()) c->followParent(client_, now);
        client_ = now;
        realign();
      }
      break;
    default:
      break;
  }
  return TVclControl::eventFilter(watched, event);
}

}  // namespace scrivel::gui::vcl
