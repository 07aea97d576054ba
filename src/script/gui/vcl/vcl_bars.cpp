/*
 * Builds a form's bars from Qt widgets: a status bar with panels or one simple text, a tool bar, a
 * plain cool bar and a splitter. Status panels sit in a QHBoxLayout, whereas tool buttons get
 * their geometry from arrange(), which runs when a button gets its parent or the bar its bounds.
 * The splitter stores no link to the control it sizes but searches the parent's controls again at
 * each press and drag step.
 */
#include "script/gui/vcl/vcl_bars.h"

#include <QHBoxLayout>
#include <QMouseEvent>

namespace scrivel::gui::vcl {

// ---- status bar

TVclStatusPanel::TVclStatusPanel(QLabel* label, QObject* parent) : TVclPersistent(parent), label_(label) {}
TVclStatusPanel::~TVclStatusPanel() = default;

TVclStatusPanels::TVclStatusPanels(TVclStatusBar* bar) : TVclPersistent(bar), bar_(bar) {}

TVclStatusPanel* TVclStatusPanels::add() {
  auto* panel = new TVclStatusPanel(bar_->newPanelLabel(), this);
  panels_.append(panel);
  return panel;
}

TVclStatusBar::TVclStatusBar(TVclWinControl* parent) : TVclWinControl(new QFrame, parent) {
  auto* layout = new QHBoxLayout(widget());
  layout->setContentsMargins(2, 1, 2, 1);
  layout->setSpacing(2);
  simple_ = new QLabel(widget());
  simple_->hide();
  layout->addWidget(simple_, 1);
  layout->addStretch(1);
  panels_ = new TVclStatusPanels(this);
  widget()->resize(widget()->width(), 19);
  setAlign(alBottom);
}

QLabel* TVclStatusBar::newPanelLabel() {
  auto* label = new QLabel(widget());
  label->setFrameShape(QFrame::Panel);
  label->setFrameShadow(QFrame::Sunken);
  label->setFixedWidth(50);
  auto* layout = static_cast<QHBoxLayout*>(widget()->layout());
  // The last layout item is the stretch, so a new panel goes just before it and panels line up
  // from left to right.
  layout->insertWidget(layout->count() - 1, label);
  label->setVisible(!simplePanel_);
  return label;
}

void TVclStatusBar::setSimplePanel(bool on) {
  simplePanel_ = on;
  simple_->setVisible(on);
  // Panels are found as the frame's direct child labels, so another QLabel put there would be
  // toggled as well.
  for (QLabel* l : widget()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (l != simple_) l->setVisible(!on);
  }
}

// ---- tool bar

TVclToolButton::TVclToolButton(TVclWinControl* parent) : TVclControl(new QToolButton, nullptr) {
  button()->setAutoRaise(true);
  button()->setToolButtonStyle(Qt::ToolButtonTextOnly);
  widget()->resize(23, 22);
  // The action is looked up at click time, so a later setAction() needs no new connection. A
  // disabled action does not fall back to OnClick.
  connect(button(), &QToolButton::clicked, this, [this] {
    if (TVclAction* a = action_.action()) a->execute(); else notify(&TVclControl::OnClick);
  });
  // The base was given no parent, so the button joins the bar here, after the size that arrange()
  // reads is set.
  if (parent) setParentControl(parent);
}

void TVclToolButton::setParentControl(TVclWinControl* parent) {
  TVclControl::setParentControl(parent);
  if (auto* bar = qobject_cast<TVclToolBar*>(parent)) bar->arrange();
}

void TVclToolButton::setStyle(TToolButtonStyle style) {
  style_ = style;
  button()->setCheckable(style == tbsCheck);
  button()->setEnabled(style != tbsSeparator && style != tbsDivider);
  if (style == tbsSeparator || style == tbsDivider) button()->setText(QString());
}

void TVclToolButton::setAction(TVclAction* action) {
  action_.set(this, action, [this] {
    setCaption(action_.action()->caption());
    setEnabled(action_.action()->enabled());
  });
}

TVclToolBar::TVclToolBar(TVclWinControl* parent) : TVclWinControl(new QFrame, parent) {
  widget()->resize(widget()->width(), 29);
  setAlign(alTop);
}

QList<TVclToolButton*> TVclToolBar::buttons() const {
  QList<TVclToolButton*> out;
  for (TVclControl* c : controls()) {
    if (auto* b = qobject_cast<TVclToolButton*>(c)) out.append(b);
  }
  return out;
}

void TVclToolBar::arrange() {
  int x = 0;
  for (TVclToolButton* b : buttons()) {
    QWidget* w = b->widget();
    // Separators take 8 pixels and other buttons at least 23, so button, separator, button at
    // minimum width start at 0, 23 and 31.
    int width = b->style() == TVclToolButton::tbsSeparator ? 8 : qMax(w->width(), showCaptions_ ? w->sizeHint().width() : 23);
    w->setGeometry(x, 2, width, qMax(0, height() - 4));
    x += width;
  }
}

void TVclToolBar::setBounds(int left, int top, int width, int height) {
  TVclWinControl::setBounds(left, top, width, height);
  arrange();
}

TVclCoolBar::TVclCoolBar(TVclWinControl* parent) : TVclWinControl(new QFrame, parent) {
  static_cast<QFrame*>(widget())->setFrameShape(QFrame::StyledPanel);
  widget()->resize(widget()->width(), 75);
  setAlign(alTop);
}

// ---- splitter

TVclSplitter::TVclSplitter(TVclWinControl* parent) : TVclControl(new QFrame, parent) {
  widget()->resize(3, 100);
  widget()->setCursor(Qt::SplitHCursor);
  setAlign(alLeft);
}

TVclControl* TVclSplitter::neighbour() const {
  TVclWinControl* p = parentControl();
  if (!p) return nullptr;
  // The control it resizes is the one aligned to the same side just before it.
  TVclControl* found = nullptr;
  // Later matches replace earlier ones, so the nearest control before the splitter wins.
  for (TVclControl* c : p->controls()) {
    if (c == this) break;
    if (c->align() == align()) found = c;
  }
  return found;
}

void TVclSplitter::dragTo(QPoint global) {
  TVclControl* n = neighbour();
  // A negative start size means no drag is under way.
  if (!n || startSize_ < 0) return;
  const QPoint d = global - pressed_;
  const bool horizontal = align() == alLeft || align() == alRight;
  // Right and bottom controls grow when the pointer moves back: aligned right and 100 wide at the
  // press, a move of -10 gives 110. Counting from the size at the press keeps successive moves
  // from adding up.
  const int delta = align() == alLeft ? d.x() : align() == alRight ? -d.x() : align() == alTop ? d.y() : -d.y();
  const int size = qMax(minSize_, startSize_ + delta);
  if (horizontal) n->setWidth(size); else n->setHeight(size);
}

bool TVclSplitter::eventFilter(QObject* watched, QEvent* event) {
  if (watched == widget()) {
    // The cast comes before the type is known, so m may be read in the mouse cases alone.
    auto* m = static_cast<QMouseEvent*>(event);
    switch (event->type()) {
      case QEvent::MouseButtonPress:
        if (TVclControl* n = neighbour()) {
          pressed_ = m->globalPosition().toPoint();
          startSize_ = align() == alLeft || align() == alRight ? n->width() : n->height();
        }
        break;
      case QEvent::MouseMove:
        if (m->buttons() & Qt::LeftButton) dragTo(m->globalPosition().toPoint());
        break;
      case QEvent::MouseButtonRelease:
        if (startSize_ >= 0) {
          // Cleared before OnMoved, so the drag is already over when a handler runs.
          startSize_ = -1;
          notify(&TVclSplitter::OnMoved);
        }
        break;
      default:
        break;
    }
  }
  return TVclControl::eventFilter(watched, event);
}

}  // namespace scrivel::gui::vcl
