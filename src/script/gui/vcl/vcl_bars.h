/*
 * Exposes Qt widgets under VCL names: Q_CLASSINFO carries each class's VCL name and Q_PROPERTY its
 * properties, so the bridge can read and write them by reflection. The caption, text and
 * checked-state accessors keep no copy and go straight to the QLabel or QToolButton beneath, while
 * settings with no Qt counterpart, such as a tool button's style, sit in small fields. The status
 * bar and its panel collection hold pointers to each other.
 */
#pragma once
// Bars along a form's edges and between its parts: TStatusBar with its panels, TToolBar
// with its TToolButtons, TCoolBar, and TSplitter that resizes its neighbour.

#include <QLabel>
#include <QToolButton>

#include "script/gui/vcl/vcl_action.h"
#include "script/gui/vcl/vcl_control.h"

namespace scrivel::gui::vcl {

class TVclStatusBar;

class TVclStatusPanel : public TVclPersistent {
  Q_OBJECT
  Q_CLASSINFO("VclClass", "TStatusPanel")
  Q_PROPERTY(QString Text READ text WRITE setText)
  Q_PROPERTY(int Width READ width WRITE setWidth)
 public:
  TVclStatusPanel(QLabel* label, QObject* parent);
  ~TVclStatusPanel() override;
  QString text() const { return label_->text(); }
  void setText(const QString& text) { label_->setText(text); }
  int width() const { return label_->width(); }
  // A fixed width sets the label's minimum and maximum together, so a layout can neither stretch
  // nor shrink the panel afterwards.
  void setWidth(int width) { label_->setFixedWidth(width); }

 private:
  // The text and width accessors use this without a null test, so it must be given at construction
  // and outlive the last property access.
  QLabel* label_;
};

class TVclStatusPanels : public TVclPersistent {
  Q_OBJECT
  Q_CLASSINFO("VclClass", "TStatusPanels")
  Q_PROPERTY(int Count READ count STORED false)
 public:
  explicit TVclStatusPanels(TVclStatusBar* bar);
  int count() const { return static_cast<int>(panels_.size()); }
  TVclStatusPanel* add();
  // QList::value gives null for an index out of range: with two panels, panel(2) and panel(-1) are
  // both null.
  TVclStatusPanel* panel(int index) const { return panels_.value(index); }

 private:
  TVclStatusBar* bar_;
  QList<TVclStatusPanel*> panels_;
};

class TVclStatusBar : public TVclWinControl {
  Q_OBJECT
  Q_CLASSINFO("VclClass", "TStatusBar")
  Q_PROPERTY(scrivel::gui::vcl::TVclStatusPanels* Panels READ panels)
  Q_PROPERTY(bool SimplePanel READ simplePanel WRITE setSimplePanel)
  Q_PROPERTY(QString SimpleText READ simpleText WRITE setSimpleText)
 public:
  explicit TVclStatusBar(TVclWinControl* parent = nullptr);
  TVclStatusPanels* panels() const { return panels_; }
  bool simplePanel() const { return simplePanel_; }
  void setSimplePanel(bool on);
  QString simpleText() const { return simple_->text(); }
  // The label takes the text whatever simplePanel_ says, so it may be set before that mode is
  // switched on.
  void setSimpleText(const QString& text) { simple_->setText(text); }
  QLabel* newPanelLabel();

 private:
  TVclStatusPanels* panels_;
  QLabel* simple_;
  bool simplePanel_ = false;
};

class TVclToolButton : public TVclControl {
  Q_OBJECT
  Q_CLASSINFO("VclClass", "TToolButton")
  Q_PROPERTY(QString Caption READ caption WRITE setCaption)
  Q_PROPERTY(bool Down READ down WRITE setDown)
  Q_PROPERTY(TToolButtonStyle Style READ style WRITE setStyle)
  Q_PROPERTY(scrivel::gui::vcl::TVclAction* Action READ action WRITE setAction STORED false)
 public:
  enum TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };
  // Registers the member names with the meta object; the bridge finds "tbsCheck" through them, so
  // renaming a member changes what scripts must write.
  Q_ENUM(TToolButtonStyle)
  explicit TVclToolButton(TVclWinControl* parent = nullptr);
  // The cast is unchecked, so the widget behind this control must be a QToolButton from
  // construction on.
  QToolButton* button() const { return static_cast<QToolButton*>(widget()); }
  QString caption() const { return button()->text(); }
  void setCaption(const QString& caption) { button()->setText(caption); }
  bool down() const { return button()->isChecked(); }
  // Qt ignores setChecked on a button that is not checkable, so Down takes hold only once the
  // button is.
  void setDown(bool on) { button()->setChecked(on); }
  TToolButtonStyle style() const { return style_; }
  void setStyle(TToolButtonStyle style);
  TVclAction* action() const { return action_.action(); }
  void setAction(TVclAction* action);
  void setParentControl(TVclWinControl* parent) override;

 protected:
  bool clicksByMouse() const override { return false; }

 private:
  TVclActionLink action_;
  TToolButtonStyle style_ = tbsButton;
};

// Lays its tool buttons out in a row, in the order they were added.
class TVclToolBar : public TVclWinControl {
  Q_OBJECT
  Q_CLASSINFO("VclClass", "TToolBar")
  Q_PROPERTY(int ButtonCount READ buttonCount STORED false)
  Q_PROPERTY(bool ShowCaptions READ showCaptions WRITE setShowCaptions)
 public:
  explicit TVclToolBar(TVclWinControl* parent = nullptr);
  QList<TVclToolButton*> buttons() const;
  // Builds the whole list to count it; a loop should take buttons() once.
  int buttonCount() const { return static_cast<int>(buttons().size()); }
  bool showCaptions() const { return showCaptions_; }
  void setShowCaptions(bool on) { showCaptions_ = on; }
  void arrange();
  void setBounds(int left, int top, int width, int height) override;

 private:
  bool showCaptions_ = false;
};

// Adds only its VCL name, from which ScriptClassName makes "VCLCoolBar"; its properties are
// inherited.
class TVclCoolBar : public TVclWinControl {
  Q_OBJECT
  Q_CLASSINFO("VclClass", "TCoolBar")
 public:
  explicit TVclCoolBar(TVclWinControl* parent = nullptr);
};

class TVclSplitter : public TVclControl {
  Q_OBJECT
  Q_CLASSINFO("VclClass", "TSplitter")
  Q_PROPERTY(int MinSize READ minSize WRITE setMinSize)
 public:
  explicit TVclSplitter(TVclWinControl* parent = nullptr);
  int minSize() const { return minSize_; }
  void setMinSize(int size) { minSize_ = size; }

 signals:
  // The "On" prefix and single parameter make TBridgedNames offer this signal to scripts as
  // "onMoved".
  void OnMoved(scrivel::gui::vcl::TVclEvent* event);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The control on the splitter's side that it resizes.
  TVclControl* neighbour() const;
  void dragTo(QPoint global);
  int minSize_ = 30;
  QPoint pressed_;
  int startSize_ = -1;
};

}  // namespace scrivel::gui::vcl
