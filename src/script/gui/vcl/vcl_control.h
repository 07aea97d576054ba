#pragma once
// TControl and TWinControl: a component shown by a Qt widget. The adapter is a child of
// its widget (it goes when the widget goes) and watches the widget's events to raise the
// VCL ones. Positions are relative to the parent's client area; Align and Anchors are
// kept by the parent when it changes size.

#include "script/gui/vcl/vcl_component.h"
#include "script/gui/vcl/vcl_font.h"

class QKeyEvent;

namespace scrivel::gui::vcl {

class TVclWinControl;

class TVclControl : public TVclComponent {
  Q_OBJECT
  Q_CLASSINFO("VclClass", "TControl")
  Q_PROPERTY(int Left READ left WRITE setLeft)
  Q_PROPERTY(int Top READ top WRITE setTop)
  Q_PROPERTY(int Width READ width WRITE setWidth)
  Q_PROPERTY(int Height READ height WRITE setHeight)
  Q_PROPERTY(int ClientWidth READ clientWidth WRITE setClientWidth STORED false)
  Q_PROPERTY(int ClientHeight READ clientHeight WRITE setClientHeight STORED false)
  Q_PROPERTY(TAlign Align READ align WRITE setAlign)
  Q_PROPERTY(TAnchors Anchors READ anchors WRITE setAnchors)
  Q_PROPERTY(bool Visible READ isVisible WRITE setVisible)
  Q_PROPERTY(bool Enabled READ isEnabled WRITE setEnabled)
  Q_PROPERTY(QString Hint READ hint WRITE setHint)
  Q_PROPERTY(bool ShowHint READ showHint WRITE setShowHint)
  Q_PROPERTY(int Color READ color WRITE setColor)
  Q_PROPERTY(scrivel::gui::vcl::TVclFont* Font READ font)
 public:
  enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
  Q_ENUM(TAlign)
  enum TAnchorKind { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
  Q_DECLARE_FLAGS(TAnchors, TAnchorKind)
  Q_FLAG(TAnchors)

  // Takes `widget` (which it watches); `parent`, when given, becomes its parent.
  TVclControl(QWidget* widget, TVclWinControl* parent);

  QWidget* widget() const { return widget_; }
  QObject* holder() const override;
  void placeOn(TVclWinControl* owner) override { setParentControl(owner); }
  TVclWinControl* parentControl() const;
  virtual void setParentControl(TVclWinControl* parent);
  void release() override;

  int left() const { return widget_->geometry().x(); }
  void setLeft(int v) { setBounds(v, top(), width(), height()); }
  int top() const { return widget_->geometry().y(); }
  void setTop(int v) { setBounds(left(), v, width(), height()); }
  int width() const { return widget_->width(); }
  void setWidth(int v) { setBounds(left(), top(), v, height()); }
  int height() const { return widget_->height(); }
  void setHeight(int v) { setBounds(left(), top(), width(), v); }
  int clientWidth() const { return width(); }
  void setClientWidth(int v) { setWidth(v); }
  int clientHeight() const { return height(); }
  void setClientHeight(int v) { setHeight(v); }
  virtual void setBounds(int left, int top, int width, int height);
  TAlign align() const { return align_; }
  void setAlign(TAlign align);
  TAnchors anchors() const { return anchors_; }
  void setAnchors(TAnchors anchors);
  // Visible as the script set it (a control on a hidden form is still Visible).
  virtual bool isVisible() const { return visible_; }
  virtual void setVisible(bool visible);
  bool isEnabled() const { return widget_->isEnabled(); }
  void setEnabled(bool on) { widget_->setEnabled(on); }
  QString hint() const { return hint_; }
  void setHint(const QString& hint);
  bool showHint() const { return showHint_; }
  void setShowHint(bool on);
  // Colours are VCL numbers: 0x00BBGGRR.
  int color() const;
  void setColor(int color);
  TVclFont* font() const { return font_; }

  // Follows the parent's new client size (Align and Anchors).
  void followParent(QSize oldClient, QSize newClient);

 signals:
  void OnClick(scrivel::gui::vcl::TVclEvent* event);
  void OnDblClick(scrivel::gui::vcl::TVclEvent* event);
  void OnMouseDown(scrivel::gui::vcl::TVclEvent* event);
  void OnMouseUp(scrivel::gui::vcl::TVclEvent* event);
  void OnMouseMove(scrivel::gui::vcl::TVclEvent* event);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Whether a mouse click on the widget raises OnClick (buttons raise it themselves).
  virtual bool clicksByMouse() const { return true; }
  // Raises an event without arguments.
  template <class C>
  void notify(void (C::*signal)(TVclEvent*)) {
    TVclEvent e;
    emit(static_cast<C*>(this)->*signal)(&e);
  }

 private:
  bool mouseEvent(QEvent* event);

  QPointer<QWidget> widget_;
  TVclFont* font_;
  TAlign align_ = alNone;
  TAnchors anchors_ = TAnchors(akLeft | akTop);
  QString hint_;
  bool showHint_ = false;
  bool visible_ = true;
};

class TVclWinControl : public TVclControl {
  Q_OBJECT
  Q_CLASSINFO("VclClass", "TWinControl")
  Q_PROPERTY(bool TabStop READ tabStop WRITE setTabStop)
 public:
  TVclWinControl(QWidget* widget, TVclWinControl* parent);

  // The widget that holds the child controls.
  virtual QWidget* clientWidget() const { return widget(); }
  QList<TVclControl*> controls() const;
  bool tabStop() const { return widget()->focusPolicy() & Qt::TabFocus; }
  void setTabStop(bool on) { widget()->setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus); }
  void setBounds(int left, int top, int width, int height) override;
  // Lays the aligned children out in the client area again.
  void realign();
  void setAlignDisabled(bool disabled);

 signals:
  void OnEnter(scrivel::gui::vcl::TVclEvent* event);
  void OnExit(scrivel::gui::vcl::TVclEvent* event);
  void OnKeyDown(scrivel::gui::vcl::TVclEvent* event);
  void OnKeyUp(scrivel::gui::vcl::TVclEvent* event);
  void OnKeyPress(scrivel::gui::vcl::TVclEvent* event);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Watches the client widget for size changes when it is not the widget itself.
  void watchClient();

 private:
  bool keyEvent(QObject* watched, QEvent* event);
  QList<TVclWinControl*> keyReceivers();
  bool clickDialogButton(const QKeyEvent& key, QObject* watched);
  bool alignDisabled_ = false;
  QSize client_;
};

// The shift state of a key or mouse event as VCL set member names.
QString shiftStateText(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
// VCL colour numbers and Qt colours.
QColor colorFromVcl(int color);
int colorToVcl(const QColor& color);

}  // namespace scrivel::gui::vcl
