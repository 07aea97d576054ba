/*
 * Runs a top-level window for scripts: its frame, menu bar, placement, events and closing. The
 * window's close button, a ModalResult set while modal and a direct call all lead to close(),
 * which asks OnCloseQuery, then OnClose, and hides, minimises or frees the form. eventFilter turns
 * the widget's Qt events into script events, and its Hide case ends the loop that showModal waits
 * in. Handlers may delete the form meanwhile, so showModal and close() check a QPointer before
 * touching members again.
 */
#include "script/gui/vcl/vcl_form.h"

#include <QEvent>
#include <QMetaEnum>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>

#include "script/gui/vcl/vcl_menus.h"

namespace scrivel::gui::vcl {
namespace {

// Returned by a modal form that closes with no result set, or is deleted while modal.
constexpr int kModalCancel = 2;

}  // namespace

TVclForm::TVclForm(QWidget* owner) : TVclWinControl(new QWidget(owner, Qt::Window), nullptr) {
  client_ = new QWidget(widget());
  layout_ = new QVBoxLayout(widget());
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  layout_->addWidget(client_, 1);
  // A Qt close must not delete the widget, which the form still uses afterwards.
  widget()->setAttribute(Qt::WA_DeleteOnClose, false);
  watchClient();
  setBounds(0, 0, 320, 240);
}

// The client area follows at once, also while the form is hidden.
void TVclForm::setBounds(int left, int top, int width, int height) {
  if (borderStyle_ == bsDialog || borderStyle_ == bsSingle || borderStyle_ == bsToolWindow) {
    // The fixed limits change first, since the old ones would hold back a resize.
    widget()->setFixedSize(qMax(0, width), qMax(0, height));
  }
  TVclControl::setBounds(left, top, width, height);
  const int menu = menuBar_ ? menuBar_->sizeHint().height() : 0;
  // A menu bar 20 high in a form of height 240 puts the client area at y 20, 220 high.
  client_->setGeometry(0, menu, qMax(0, width), qMax(0, height - menu));
  realign();
}

void TVclForm::release() {
  // Raised first, while handlers can still use the form.
  notify(&TVclForm::OnDestroy);
  TVclWinControl::release();
}

void TVclForm::setVisible(bool visible) {
  if (visible) show(); else widget()->hide();
}

void TVclForm::setModalResult(int result) {
  modalResult_ = result;
  // While modal, a result is also a request to close. If a handler refuses, it goes back to 0 and
  // the loop runs on.
  if (modal_ && result != 0 && !close()) modalResult_ = 0;
}

// Border styles as window types and size limits: a dialog frame has no minimise and
// maximise buttons, the fixed styles keep their size.
void TVclForm::applyWindowFlags() {
  // setWindowFlags hides a visible window, so it has to be shown again at the end.
  const bool shown = widget()->isVisible();
  Qt::WindowFlags flags = borderStyle_ == bsToolWindow || borderStyle_ == bsSizeToolWin ? Qt::Tool
                          : borderStyle_ == bsDialog                                    ? Qt::Dialog
                                                                                        : Qt::Window;
  if (borderStyle_ == bsNone) flags |= Qt::FramelessWindowHint;
  if (formStyle_ == fsStayOnTop) flags |= Qt::WindowStaysOnTopHint;
  widget()->setWindowFlags(flags);
  const bool fixed = borderStyle_ == bsDialog || borderStyle_ == bsSingle || borderStyle_ == bsToolWindow;
  if (fixed) {
    widget()->setFixedSize(widget()->size());
  } else {
    widget()->setMinimumSize(0, 0);
    widget()->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
  if (shown) widget()->show();
}

void TVclForm::setBorderStyle(TBorderStyle style) {
  borderStyle_ = style;
  applyWindowFlags();
}

void TVclForm::setFormStyle(TFormStyle style) {
  formStyle_ = style;
  applyWindowFlags();
}

TVclForm::TWindowState TVclForm::windowState() const {
  Qt::WindowStates s = widget()->windowState();
  return s & Qt::WindowMinimized ? wsMinimized : s & Qt::WindowMaximized ? wsMaximized : wsNormal;
}

void TVclForm::setWindowState(TWindowState state) {
  widget()->setWindowState(state == wsMinimized ? Qt::WindowMinimized : state == wsMaximized ? Qt::WindowMaximized : Qt::WindowNoState);
}

void TVclForm::setAlphaBlend(bool on) {
  alphaBlend_ = on;
  widget()->setWindowOpacity(on ? alphaBlendValue_ / 255.0 : 1.0);
}

void TVclForm::setAlphaBlendValue(int value) {
  // 300 is cut to 255, and 128 gives an opacity of about 0.5. With blending off the value is only
  // kept.
  alphaBlendValue_ = qBound(0, value, 255);
  setAlphaBlend(alphaBlend_);
}

QMenuBar* TVclForm::menuBar() {
  if (!menuBar_) {
    menuBar_ = new QMenuBar(widget());
    // Keeps the bar inside the window, where setBounds counts its height; the call below then
    // moves the client area under it.
    menuBar_->setNativeMenuBar(false);
    layout_->setMenuBar(menuBar_);
    setBounds(left(), top(), width(), height());
  }
  return menuBar_;
}

void TVclForm::setMenu(TVclMainMenu* menu) {
  menu_ = menu;
  if (menu) menu->rebuild(); else if (menuBar_) menuBar_->clear();
}

void TVclForm::placeOnScreen() {
  // Only the first show places the form; later ones leave it where it was moved to.
  if (placed_) return;
  placed_ = true;
  QRect area;
  QWidget* owner = widget()->parentWidget();
  const bool onOwner = position_ == poOwnerFormCenter || position_ == poMainFormCenter;
  if (onOwner && owner) {
    area = owner->frameGeometry();
  } else if (onOwner || position_ == poScreenCenter || position_ == poDesktopCenter) {
    QScreen* screen = widget()->screen() ? widget()->screen() : QGuiApplication::primaryScreen();
    if (screen) area = screen->availableGeometry();
  }
  // poDesigned and poDefault leave the area invalid, so the form stays put. A 320 x 240 widget on
  // a 1920 x 1040 area at 0,0 moves to 959 - 159 = 800 and 519 - 119 = 400.
  if (area.isValid()) widget()->move(area.center() - widget()->rect().center());
}

void TVclForm::show() {
  placeOnScreen();
  widget()->show();
  widget()->raise();
  widget()->activateWindow();
}

int TVclForm::showModal() {
  QPointer<TVclForm> self(this);
  modalResult_ = 0;
  modal_ = true;
  widget()->setWindowModality(Qt::ApplicationModal);
  show();
  QEventLoop loop;
  loop_ = &loop;
  // An OnShow handler may already have set a result or hidden the form; the Hide event that ends
  // the loop would then have passed.
  if (modalResult_ == 0 && widget()->isVisible()) loop.exec();
  if (!self) return kModalCancel;
  loop_ = nullptr;
  modal_ = false;
  widget()->hide();
  widget()->setWindowModality(Qt::NonModal);
  return modalResult_;
}

bool TVclForm::closeQuery() {
  TVclEvent query;
  // Starts as true, so the form may close when no handler answers.
  query.args = {true};
  query.writeBack = 0;
  emit OnCloseQuery(&query);
  return query.args[0].toBool();
}

bool TVclForm::close() {
  // Hiding raises OnHide, whose handler may call close() again; this stops the second run.
  if (closing_) return false;
  if (!closeQuery()) return false;
  TVclEvent e;
  e.args = {QStringLiteral("caHide")};
  e.writeBack = 0;
  emit OnClose(&e);
  const QMetaEnum actions = QMetaEnum::fromType<TCloseAction>();
  bool known = false;
  int action = actions.keyToValue(e.args[0].toString().toLatin1().constData(), &known);
  // Handlers answer by name: "caFree" gives 2, and an unknown name counts as caHide.
  if (!known) action = caHide;
  if (action == caNone) return false;
  // Set before hiding, which ends the modal loop; a result already chosen is kept.
  if (modal_ && modalResult_ == 0) modalResult_ = kModalCancel;
  QPointer<TVclForm> self(this);
  closing_ = true;
  if (action == caMinimize) widget()->showMinimized(); else widget()->hide();
  if (!self) return true;
  closing_ = false;
  if (main_) emit mainClosed();
  if (action == caFree) release();
  return true;
}

bool TVclForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == widget()) {
    switch (event->type()) {
      case QEvent::Close:
        // A close event from the window system is ignored and close() decides instead.
        if (!closing_) {
          event->ignore();
          close();
          return true;
        }
        break;
      case QEvent::Show:
        notify(&TVclForm::OnShow);
        break;
      case QEvent::Hide:
        notify(&TVclForm::OnHide);
        if (loop_) loop_->quit();
        break;
      case QEvent::WindowActivate:
        notify(&TVclForm::OnActivate);
        break;
      case QEvent::WindowDeactivate:
        notify(&TVclForm::OnDeactivate);
        break;
      case QEvent::Resize:
        notify(&TVclForm::OnResize);
        break;
      case QEvent::Paint:
        notify(&TVclForm::OnPaint);
        break;
      default:
        break;
    }
  }
  return TVclWinControl::eventFilter(watched, event);
}

}  // namespace scrivel::gui::vcl
