/*
 * Declares the script-visible standard controls as thin layers over Qt widgets. Each class hands a
 * new widget to its base, gets it back through a typed accessor such as edit() or list(), and
 * publishes script properties whose getters and setters mostly go straight to that widget. Fields
 * exist only for what the widget cannot tell in script terms, such as a modal result or a sort
 * flag. Shared behaviour sits in base classes for buttons, list boxes and spin boxes, with virtual
 * hooks (clicked(), fill()) that subclasses extend.
 */
#pragma once
// The standard controls: edits, buttons, labels, check and radio buttons, lists, boxes,
// panels, pictures, number edits and bars.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "script/gui/vcl/vcl_action.h"
#include "script/gui/vcl/vcl_control.h"
#include "script/gui/vcl/vcl_strings.h"

namespace scrivel::gui::vcl {

// One-line text field. The selection is handled as a start and a length, where a length of 0 means
// just the cursor.
class TVclEdit : public TVclWinControl {
  Q_OBJECT
  Q_CLASSINFO("VclClass", "TEdit")
  Q_PROPERTY(QString Text READ text WRITE setText)
  Q_PROPERTY(bool ReadOnly READ readOnly WRITE setReadOnly)
  Q_PROPERTY(int MaxLength READ maxLength WRITE setMaxLength)
  Q_PROPERTY(int PasswordChar READ passwordChar WRITE setPasswordChar)
  Q_PROPERTY(int SelStart READ selStart WRITE setSelStart STORED false)
  Q_PROPERTY(int SelLength READ selLength WRITE setSelLength STORED false)
  Q_PROPERTY(QString SelText READ selText WRITE setSelText STORED false)
  Q_PROPERTY(bool Modified READ modified WRITE setModified STORED false)
 public:
  explicit TVclEdit(TVclWinControl* parent = nullptr);
  // The static cast holds because the constructor always makes a QLineEdit; the other typed
  // accessors in these classes rest on the same rule.
  QLineEdit* edit() const { return static_cast<QLineEdit*>(widget()); }
  QString text() const { return edit()->text(); }
  // Qt also clears the modified flag here, so Modified reads false after the text is set by code.
  void setText(const QString& text) { edit()->setText(text); }
  bool readOnly() const { return edit()->isReadOnly(); }
  void setReadOnly(bool on) { edit()->setReadOnly(on); }
  // 32767 is QLineEdit's own default limit and is reported as 0, meaning no limit. A limit set to
  // exactly 32767 therefore reads back as 0 as well.
  int maxLength() const { return edit()->maxLength() == 32767 ? 0 : edit()->maxLength(); }
  // Zero and negative values remove the limit. A text longer than a new limit is cut by Qt.
  void setMaxLength(int n) { edit()->setMaxLength(n > 0 ? n : 32767); }
  int passwordChar() const { return passwordChar_; }
  void setPasswordChar(int c);
  int selStart() const;
  // An empty selection moves the cursor and drops what was selected, so set SelStart before
  // SelLength.
  void setSelStart(int start) { edit()->setSelection(start, 0); }
  int selLength() const { return static_cast<int>(edit()->selectedText().size()); }
  // Counts from selStart(): in "abcdef", SelStart 2 and then SelLength 3 select "cde".
  void setSelLength(int n) { edit()->setSelection(selStart(), n); }
  QString selText() const { return edit()->selectedText(); }
  // Replaces the selected text, or inserts at the cursor when nothing is selected.
  void setSelText(const QString& text) { edit()->insert(text); }
  bool modified() const { return edit()->isModified(); }
  void setModified(bool on) { edit()->setModified(on); }

 signals:
  void OnChange(scrivel::gui::vcl::TVclEvent* event);

 private:
  int passwordChar_ = 0;
};

// Text field of several lines. Lines and Text are two views of the same widget text, so a change
// through one shows in the other.
class TVclMemo : public TVclWinControl {
  Q_OBJECT
  Q_CLASSINFO("VclClass", "TMemo")
  Q_PROPERTY(scrivel::gui::vcl::TVclStrings* Lines READ lines)
  Q_PROPERTY(QString Text READ text WRITE setText STORED false)
  Q_PROPERTY(bool ReadOnly READ readOnly WRITE setReadOnly)
  Q_PROPERTY(bool WordWrap READ wordWrap WRITE setWordWrap)
  Q_PROPERTY(TScrollStyle ScrollBars READ scrollBars WRITE setScrollBars)
  Q_PROPERTY(bool Modified READ modified WRITE setModified STORED false)
 public:
  enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
  Q_ENUM(TScrollStyle)
  explicit TVclMemo(TVclWinControl* parent = nullptr);
  QPlainTextEdit* memo() const { return static_cast<QPlainTextEdit*>(widget()); }
  // The lines are split from the widget's text when read and joined with newlines when written.
  TVclStrings* lines() const { return lines_; }
  QString text() const { return memo()->toPlainText(); }
  void setText(const QString& text) { memo()->setPlainText(text); }
  bool readOnly() const { return memo()->isReadOnly(); }
  void setReadOnly(bool on) { memo()->setReadOnly(on); }
  // Every mode other than NoWrap counts as wrapping; setWordWrap() itself uses only WidgetWidth
  // and NoWrap.
  bool wordWrap() const { return memo()->lineWrapMode() != QPlainTextEdit::NoWrap; }
  void setWordWrap(bool on) { memo()->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap); }
  TScrollStyle scrollBars() const { return scrollBars_; }
  void setScrollBars(TScrollStyle style);
  bool modified() const { return memo()->document()->isModified(); }
  void setModified(bool on) { memo()->document()->setModified(on); }

 signals:
  void OnChange(scrivel::gui::vcl::TVclEvent* event);

 private:
  TVclStrings* lines_;
  // Remembers the style for the getter; change it through setScrollBars(), which also sets the
  // widget's two policies.
  TScrollStyle scrollBars_ = ssNone;
};

// Buttons raise OnClick themselves (also for the keyboard), and a button with a modal
// result ends its form's modal loop with it.
class TVclButtonControl : public TVclWinControl {
  Q_OBJECT
  Q_CLASSINFO("VclClass", "TButtonControl")
  Q_PROPERTY(QString Caption READ caption WRITE setCaption)
  Q_PROPERTY(scrivel::gui::vcl::TVclAction* Action READ action WRITE setAction STORED false)
 public:
  // The button must not be null: its clicked signal is connected at once, and the caption lives in
  // it.
  TVclButtonControl(QAbstractButton* button, TVclWinControl* parent);
  QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
  QString caption() const { return button()->text(); }
  // An "&" in the caption marks the next letter as the keyboard shortcut, as in other Qt button
  // texts.
  void setCaption(const QString& caption) { button()->setText(caption); }
  // Goes through Qt's own click, so a disabled button does nothing, a check box toggles, and the
  // call ends in clicked() like a user's click.
  virtual void click() { button()->click(); }
  TVclAction* action() const { return action_.action(); }
  void setAction(TVclAction* action);

 protected:
  bool clicksByMouse() const override { return false; }
  // Runs after the button has changed its state. An override has to call this one to keep the
  // linked action and OnClick working.
  virtual void clicked();

 private:
  TVclActionLink action_;
};

class TVclButton : public TVclButtonControl {
  Q_OBJECT
  Q_CLASSINFO("VclClass", "TButton")
  Q_PROPERTY(int ModalResult READ modalResult WRITE setModalResult)
  Q_PROPERTY(bool Default READ isDefault WRITE setDefault)
  Q_PROPERTY(bool Cancel READ isCancel WRITE setCancel)
 public:
  explicit TVclButton(TVclWinControl* parent = nullptr);
  int modalResult() const { return modalResult_; }
  void setModalResult(int result) { modalResult_ = result; }
  bool isDefault() const { return static_cast<QPushButton*>(button())->isDefault(); }
  // In a dialog, the default button is the one that Return presses.
  void setDefault(bool on) { static_cast<QPushButton*>(button())->setDefault(on); }
  bool isCancel() const { return cancel_; }
  void setCancel(bool on) { cancel_ = on; }

 protected:
  void clicked() override;

 private:
  // Zero means that a click leaves the form's modal result untouched.
  int modalResult_ = 0;
  // A plain flag, since QPushButton has a default property but none for cancelling.
  bool cancel_ = false;
};

class TVclCheckBox : public TVclButtonControl {
  Q_OBJECT
  Q_CLASSINFO("VclClass", "TCheckBox")
  Q_PROPERTY(bool Checked READ checked WRITE setChecked)
  Q_PROPERTY(TCheckBoxState State READ state WRITE setState STORED false)
  Q_PROPERTY(bool AllowGrayed READ allowGrayed WRITE setAllowGrayed)
 public:
  // The numbers differ from Qt::CheckState, where the partial state is 1 and the checked one 2;
  // here cbChecked is 1 and cbGrayed 2. state() and setState() therefore map by name and a cast
  // would mix them up.
  enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
  Q_ENUM(TCheckBoxState)
  explicit TVclCheckBox(TVclWinControl* parent = nullptr);
  QCheckBox* box() const { return static_cast<QCheckBox*>(widget()); }
  // A grayed box counts as not checked; use state() to tell the two apart.
  bool checked() const { return box()->checkState() == Qt::Checked; }
  // Raises no OnClick, because Qt's clicked signal does not follow a state set by code.
  void setChecked(bool on) { box()->setCheckState(on ? Qt::Checked : Qt::Unchecked); }
  TCheckBoxState state() const;
  void setState(TCheckBoxState state);
  bool allowGrayed() const { return box()->isTristate(); }
  void setAllowGrayed(bool on) { box()->setTristate(on); }
};

// Qt keeps radio buttons with the same parent widget exclusive, so checking one unchecks its
// siblings there.
class TVclRadioButton : public TVclButtonControl {
  Q_OBJECT
  Q_CLASSINFO("VclClass", "TRadioButton")
  Q_PROPERTY(bool Checked READ checked WRITE setChecked)
 public:
  explicit TVclRadioButton(TVclWinControl* parent = nullptr);
  bool checked() const { return button()->isChecked(); }
  void setChecked(bool on) { button()->setChecked(on); }
};

class TVclLabel : public TVclControl {
  Q_OBJECT
  Q_CLASSINFO("VclClass", "TLabel")
  // AutoSize comes before the size and the caption: a form file turns it off before it
  // gives the fixed size.
  Q_PROPERTY(bool AutoSize READ autoSize WRITE setAutoSize)
  Q_PROPERTY(int Width READ width WRITE setWidth)
  Q_PROPERTY(int Height READ height WRITE setHeight)
  Q_PROPERTY(QString Caption READ caption WRITE setCaption)
  Q_PROPERTY(bool WordWrap READ wordWrap WRITE setWordWrap)
  Q_PROPERTY(TAlignment Alignment READ alignment WRITE setAlignment)
  Q_PROPERTY(bool Transparent READ transparent WRITE setTransparent)
 public:
  // Centre comes last, so the values do not follow the left-to-right order; setAlignment() maps
  // them by name and always keeps the text at the top.
  enum TAlignment { taLeftJustify, taRightJustify, taCenter };
  Q_ENUM(TAlignment)
  explicit TVclLabel(TVclWinControl* parent = nullptr);
  QLabel* label() const { return static_cast<QLabel*>(widget()); }
  QString caption() const { return label()->text(); }
  void setCaption(const QString& caption);
  bool autoSize() const { return autoSize_; }
  void setAutoSize(bool on);
  bool wordWrap() const { return label()->wordWrap(); }
  void setWordWrap(bool on) { label()->setWordWrap(on); }
  TAlignment alignment() const { return alignment_; }
  void setAlignment(TAlignment alignment);
  // Transparent is the reverse of Qt's flag: a label that fills its background is not transparent.
  bool transparent() const { return !label()->autoFillBackground(); }
  void setTransparent(bool on) { label()->setAutoFillBackground(!on); }

 private:
  // While on, a new caption, a font change or setAutoSize(true) resizes the label to its size
  // hint, replacing a size set by hand.
  bool autoSize_ = true;
  TAlignment alignment_ = taLeftJustify;
};

// List boxes and their check-list kin: Items are the rows.
class TVclCustomListBox : public TVclWinControl {
  Q_OBJECT
  Q_CLASSINFO("VclClass", "TCustomListBox")
  Q_PROPERTY(scrivel::gui::vcl::TVclStrings* Items READ items)
  Q_PROPERTY(int ItemIndex READ itemIndex WRITE setItemIndex STORED false)
  Q_PROPERTY(bool MultiSelect READ multiSelect WRITE setMultiSelect)
  Q_PROPERTY(bool Sorted READ sorted WRITE setSorted)
  Q_PROPERTY(int Count READ count STORED false)
  Q_PROPERTY(int SelCount READ selCount STORED false)
  Q_PROPERTY(int TopIndex READ topIndex STORED false)
 public:
  explicit TVclCustomListBox(TVclWinControl* parent);
  QListWidget* list() const { return static_cast<QListWidget*>(widget()); }
  TVclStrings* items() const { return items_; }
  // Gives -1 when there is no current row; setItemIndex(-1) clears it.
  int itemIndex() const { return list()->currentRow(); }
  void setItemIndex(int index) { list()->setCurrentRow(index); }
  // Tests for the one mode that setMultiSelect(true) sets.
  bool multiSelect() const { return list()->selectionMode() == QAbstractItemView::ExtendedSelection; }
  void setMultiSelect(bool on);
  bool sorted() const { return sorted_; }
  void setSorted(bool on);
  int count() const { return list()->count(); }
  int selCount() const { return static_cast<int>(list()->selectedItems().size()); }
  int topIndex() const;
  bool isSelected(int index) const;
  void setSelected(int index, bool on);
  int itemAtPos(QPoint point) const;
  QRect itemRect(int index) const;

 protected:
  // OnClick is raised from the list's itemClicked signal instead, so it needs a click on a row and
  // does not come from the empty space below.
  bool clicksByMouse() const override { return false; }
  // Replaces all rows; writes to Items and setSorted(true) come through here. An override should
  // call this one, which sorts and restores the current row, and then redo what it keeps for each
  // row, since the old rows are gone.
  virtual void fill(const QStringList& lines);

 private:
  TVclStrings* items_;
  // Applied only when the rows are filled, so the order is made anew on each write to Items.
  bool sorted_ = false;
};

class TVclListBox : public TVclCustomListBox {
  Q_OBJECT
  Q_CLASSINFO("VclClass", "TListBox")
 public:
  explicit TVclListBox(TVclWinControl* parent = nullptr) : TVclCustomListBox(parent) {}
};

// List box with a check mark on each row. Marks belong to the row items, so fill() has to carry
// them over whenever Items is written.
class TVclCheckListBox : public TVclCustomListBox {
  Q_OBJECT
  Q_CLASSINFO("VclClass", "TCheckListBox")
 public:
  explicit TVclCheckListBox(TVclWinControl* parent = nullptr);
  // Never returns null: it throws std::out_of_range for an index without a row, and so do the four
  // calls below that use it.
  QListWidgetItem* item(int index) const;
  bool checked(int index) const { return item(index)->checkState() == Qt::Checked; }
  void setChecked(int index, bool on) { item(index)->setCheckState(on ? Qt::Checked : Qt::Unchecked); }
  // Tells whether the row can be used, which is independent of its check mark.
  bool itemEnabled(int index) const { return item(index)->flags() & Qt::ItemIsEnabled; }
  void setItemEnabled(int index, bool on);

 signals:
  void OnClickCheck(scrivel::gui::vcl::TVclEvent* event);

 protected:
  void fill(const QStringList& lines) override;
};

class TVclComboBox : public TVclWinControl {
  Q_OBJECT
  Q_CLASSINFO("VclClass", "TComboBox")
  Q_PROPERTY(scrivel::gui::vcl::TVclStrings* Items READ items)
  Q_PROPERTY(QString Text READ text WRITE setText)
  Q_PROPERTY(int ItemIndex READ itemIndex WRITE setItemIndex STORED false)
  Q_PROPERTY(TComboBoxStyle Style READ style WRITE setStyle)
  Q_PROPERTY(bool Sorted READ sorted WRITE setSorted)
  Q_PROPERTY(int DropDownCount READ dropDownCount WRITE setDropDownCount)
 public:
  // Only two looks exist behind the three values: csDropDownList has no edit field, the other two
  // have one.
  enum TComboBoxStyle { csDropDown, csSimple, csDropDownList };
  Q_ENUM(TComboBoxStyle)
  explicit TVclComboBox(TVclWinControl* parent = nullptr);
  QComboBox* combo() const { return static_cast<QComboBox*>(widget()); }
  TVclStrings* items() const { return items_; }
  QString text() const { return combo()->currentText(); }
  void setText(const QString& text);
  int itemIndex() const { return combo()->currentIndex(); }
  void setItemIndex(int index) { combo()->setCurrentIndex(index); }
  // Worked out from the widget, not stored, so a style set to csSimple reads back as csDropDown.
  TComboBoxStyle style() const { return combo()->isEditable() ? csDropDown : csDropDownList; }
  void setStyle(TComboBoxStyle style) { combo()->setEditable(style != csDropDownList); }
  bool sorted() const { return sorted_; }
  void setSorted(bool on);
  int dropDownCount() const { return combo()->maxVisibleItems(); }
  void setDropDownCount(int n) { combo()->setMaxVisibleItems(n); }

 signals:
  void OnChange(scrivel::gui::vcl::TVclEvent* event);
  void OnSelect(scrivel::gui::vcl::TVclEvent* event);

 private:
  TVclStrings* items_;
  // Used when Items is written; the list is then sorted without regard to case.
  bool sorted_ = false;
};

// Titled frame for other controls, and the base on which the radio group builds its own buttons.
class TVclGroupBox : public TVclWinControl {
  Q_OBJECT
  Q_CLASSINFO("VclClass", "TGroupBox")
  Q_PROPERTY(QString Caption READ caption WRITE setCaption)
 public:
  explicit TVclGroupBox(TVclWinControl* parent = nullptr);
  QGroupBox* box() const { return static_cast<QGroupBox*>(widget()); }
  QString caption() const { return box()->title(); }
  void setCaption(const QString& caption) { box()->setTitle(caption); }
};

// A group of radio buttons made from its Items; ItemIndex is the chosen one.
class TVclRadioGroup : public TVclGroupBox {
  Q_OBJECT
  Q_CLASSINFO("VclClass", "TRadioGroup")
  Q_PROPERTY(scrivel::gui::vcl::TVclStrings* Items READ items)
  Q_PROPERTY(int ItemIndex READ itemIndex WRITE setItemIndex)
  Q_PROPERTY(int Columns READ columns WRITE setColumns)
 public:
  explicit TVclRadioGroup(TVclWinControl* parent = nullptr);
  TVclStrings* items() const { return items_; }
  // Gives the position of the checked button, or -1 when none is checked.
  int itemIndex() const;
  // Any index without a button, such as -1, leaves all of them unchecked. No OnClick is raised.
  void setItemIndex(int index);
  int columns() const { return columns_; }
  void setColumns(int n);
  // The buttons have fixed places, so each change of the box's size has to lay them out again.
  void setBounds(int left, int top, int width, int height) override;

 private:
  void fill(const QStringList& lines);
  // Needs columns_ of at least 1 and does nothing without buttons. Call it after a change to the
  // buttons, the columns or the size.
  void arrange();
  TVclStrings* items_;
  // In the order of Items, so a position here is the ItemIndex. The buttons are children of the
  // group's widget, and fill() deletes and remakes them all, so pointers to them must not be kept.
  QList<QRadioButton*> buttons_;
  int columns_ = 1;
};

class TVclPanel : public TVclWinControl {
  Q_OBJECT
  Q_CLASSINFO("VclClass", "TPanel")
  Q_PROPERTY(QString Caption READ caption WRITE setCaption)
  Q_PROPERTY(TBevelCut BevelOuter READ bevelOuter WRITE setBevelOuter)
 public:
  // bvNone and bvSpace look the same on screen; the field below keeps them apart for the getter.
  enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
  Q_ENUM(TBevelCut)
  explicit TVclPanel(TVclWinControl* parent = nullptr);
  QString caption() const;
  void setCaption(const QString& caption);
  TBevelCut bevelOuter() const { return bevel_; }
  void setBevelOuter(TBevelCut bevel);

 private:
  // Finds the label by its object name among the panel's direct children; the constructor makes
  // it, and caption() and setCaption() rely on it.
  QLabel* captionLabel() const;
  TBevelCut bevel_ = bvRaised;
};

class TVclImage : public TVclControl {
  Q_OBJECT
  Q_CLASSINFO("VclClass", "TImage")
  Q_PROPERTY(QString Picture READ picture WRITE setPicture)
  Q_PROPERTY(bool Stretch READ stretch WRITE setStretch)
  Q_PROPERTY(bool Center READ center WRITE setCenter)
 public:
  explicit TVclImage(TVclWinControl* parent = nullptr);
  QLabel* label() const { return static_cast<QLabel*>(widget()); }
  // The picture's file name; a file that cannot be read empties the picture.
  QString picture() const { return picture_; }
  // The name is stored even when the file cannot be read, so picture() does not show whether
  // loading worked.
  void setPicture(const QString& fileName);
  bool stretch() const { return label()->hasScaledContents(); }
  // Scales the picture to the label's size without keeping its proportions.
  void setStretch(bool on) { label()->setScaledContents(on); }
  bool center() const { return label()->alignment() & Qt::AlignHCenter; }
  // Centres both ways when on, and puts the picture back at the top left when off.
  void setCenter(bool on) { label()->setAlignment(on ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop); }

 private:
  QString picture_;
};

class TVclProgressBar : public TVclWinControl {
  Q_OBJECT
  Q_CLASSINFO("VclClass", "TProgressBar")
  Q_PROPERTY(int Min READ min WRITE setMin)
  Q_PROPERTY(int Max READ max WRITE setMax)
  Q_PROPERTY(int Position READ position WRITE setPosition)
  Q_PROPERTY(int Step READ step WRITE setStep)
 public:
  explicit TVclProgressBar(TVclWinControl* parent = nullptr);
  QProgressBar* bar() const { return static_cast<QProgressBar*>(widget()); }
  int min() const { return bar()->minimum(); }
  void setMin(int v) { bar()->setMinimum(v); }
  int max() const { return bar()->maximum(); }
  void setMax(int v) { bar()->setMaximum(v); }
  int position() const { return bar()->value(); }
  // QProgressBar ignores a value outside its range, so it is bounded first: from 95 in 0 to 100,
  // stepBy(10) ends at 100 where Qt alone would stay at 95.
  void setPosition(int v) { bar()->setValue(qBound(min(), v, max())); }
  int step() const { return step_; }
  void setStep(int v) { step_ = v; }
  // Moves by the caller's delta, not by step(); a negative one goes back.
  void stepBy(int delta) { setPosition(position() + delta); }

 private:
  // Kept here because QProgressBar has no step of its own.
  int step_ = 10;
};

// Number edits (TSpinEdit) and up-down arrows (TUpDown) share a spin box; each names
// its range in its own words.
class TVclSpinControl : public TVclWinControl {
  Q_OBJECT
  Q_CLASSINFO("VclClass", "TSpinControl")
  Q_PROPERTY(int Increment READ increment WRITE setIncrement)
 public:
  TVclSpinControl(QSize size, TVclWinControl* parent);
  QSpinBox* spin() const { return static_cast<QSpinBox*>(widget()); }
  int value() const { return spin()->value(); }
  // Qt bounds the value to the present range: 150 in 0 to 100 becomes 100. To go beyond, raise the
  // maximum first.
  void setValue(int v) { spin()->setValue(v); }
  int minimum() const { return spin()->minimum(); }
  // A minimum above the maximum pulls the maximum up with it, and setMaximum() likewise lowers the
  // minimum.
  void setMinimum(int v) { spin()->setMinimum(v); }
  int maximum() const { return spin()->maximum(); }
  void setMaximum(int v) { spin()->setMaximum(v); }
  int increment() const { return spin()->singleStep(); }
  void setIncrement(int v) { spin()->setSingleStep(v); }
};

// Number field that raises OnChange whenever its value changes, whether by the user or by
// setValue().
class TVclSpinEdit : public TVclSpinControl {
  Q_OBJECT
  Q_CLASSINFO("VclClass", "TSpinEdit")
  Q_PROPERTY(int Value READ value WRITE setValue)
  Q_PROPERTY(int MinValue READ minimum WRITE setMinimum)
  Q_PROPERTY(int MaxValue READ maximum WRITE setMaximum)
 public:
  explicit TVclSpinEdit(TVclWinControl* parent = nullptr);

 signals:
  void OnChange(scrivel::gui::vcl::TVclEvent* event);
};

// Same spin box at the narrow size of a pair of arrows, with the value published as Position.
// Setting Position by code raises both of its events too if the value changes.
class TVclUpDown : public TVclSpinControl {
  Q_OBJECT
  Q_CLASSINFO("VclClass", "TUpDown")
  Q_PROPERTY(int Position READ value WRITE setValue)
  Q_PROPERTY(int Min READ minimum WRITE setMinimum)
  Q_PROPERTY(int Max READ maximum WRITE setMaximum)
 public:
  explicit TVclUpDown(TVclWinControl* parent = nullptr);

 signals:
  void OnChanging(scrivel::gui::vcl::TVclEvent* event);
};

}  // namespace scrivel::gui::vcl
