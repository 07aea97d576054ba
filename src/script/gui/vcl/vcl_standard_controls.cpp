/*
 * Wraps the standard Qt widgets as script controls. Each constructor makes its widget, gives it a
 * default size and connects the Qt signals to script events through notify(). Controls with lines
 * or items hand TVclStrings a read and a write function, so the text stays in the widget and every
 * write passes through code that can sort it, keep the selection or remake the buttons. Button
 * clicks run through the virtual clicked(), where a linked action replaces OnClick and TVclButton
 * adds its modal result.
 */
#include "script/gui/vcl/vcl_standard_controls.h"

#include <QButtonGroup>
#include <QPixmap>
#include <QVBoxLayout>

#include <stdexcept>
#include <string>

#include "script/gui/vcl/vcl_form.h"

namespace scrivel::gui::vcl {

// ---- edits

TVclEdit::TVclEdit(TVclWinControl* parent) : TVclWinControl(new QLineEdit, parent) {
  widget()->resize(121, 21);
  // textChanged also fires for changes made by code, so setText() raises OnChange when the text
  // differs.
  connect(edit(), &QLineEdit::textChanged, this, [this] { notify(&TVclEdit::OnChange); });
}

void TVclEdit::setPasswordChar(int c) {
  passwordChar_ = c;
  // Only zero or non-zero matters for the display: Qt picks the masking character, and the value
  // given is kept just to be read back.
  edit()->setEchoMode(c ? QLineEdit::Password : QLineEdit::Normal);
}

int TVclEdit::selStart() const {
  // Qt reports -1 as the selection start when nothing is selected, so the cursor position stands
  // in.
  return edit()->hasSelectedText() ? edit()->selectionStart() : edit()->cursorPosition();
}

TVclMemo::TVclMemo(TVclWinControl* parent) : TVclWinControl(new QPlainTextEdit, parent) {
  widget()->resize(185, 89);
  lines_ = new TVclStrings(
      [this] {
        QStringList l = memo()->toPlainText().split(QLatin1Char('\n'));
        // Splitting an empty text yields one empty string; without this an empty memo would count
        // one line. "a\nb" gives two lines.
        if (l.size() == 1 && l[0].isEmpty()) l.clear();
        return l;
      },
      [this](const QStringList& l) { memo()->setPlainText(l.join(QLatin1Char('\n'))); }, this);
  connect(memo(), &QPlainTextEdit::textChanged, this, [this] { notify(&TVclMemo::OnChange); });
  setScrollBars(ssNone);
}

void TVclMemo::setScrollBars(TScrollStyle style) {
  scrollBars_ = style;
  // A bar that the style does not ask for is still shown when the text needs it; the style only
  // forces bars on.
  auto policy = [](bool on) { return on ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded; };
  memo()->setHorizontalScrollBarPolicy(policy(style == ssHorizontal || style == ssBoth));
  memo()->setVerticalScrollBarPolicy(policy(style == ssVertical || style == ssBoth));
}

// ---- buttons

TVclButtonControl::TVclButtonControl(QAbstractButton* button, TVclWinControl* parent)
    : TVclWinControl(button, parent) {
  // The lambda calls the virtual clicked(), so a subclass's override runs for the mouse, the
  // keyboard and click() alike.
  connect(button, &QAbstractButton::clicked, this, [this] { clicked(); });
}

void TVclButtonControl::setAction(TVclAction* action) {
  action_.set(this, action, [this] {
    setCaption(action_.action()->caption());
    setEnabled(action_.action()->enabled());
  });
}

void TVclButtonControl::clicked() {
  if (TVclAction* a = action_.action()) a->execute(); else notify(&TVclControl::OnClick);
}

TVclButton::TVclButton(TVclWinControl* parent) : TVclButtonControl(new QPushButton, parent) {
  widget()->resize(75, 25);
  // Qt makes push buttons in a dialog auto-default, which lets a focused one take over the Return
  // key; here only setDefault() decides.
  static_cast<QPushButton*>(button())->setAutoDefault(false);
}

void TVclButton::clicked() {
  // The action or OnClick runs first, so a handler can still change modalResult_ before it is
  // read. Zero leaves the form alone; any other value goes to the nearest form above the button.
  TVclButtonControl::clicked();
  if (modalResult_ == 0) return;
  for (QWidget* w = widget(); w; w = w->parentWidget()) {
    if (auto* form = qobject_cast<TVclForm*>(componentOf(w))) {
      form->setModalResult(modalResult_);
      return;
    }
  }
}

TVclCheckBox::TVclCheckBox(TVclWinControl* parent) : TVclButtonControl(new QCheckBox, parent) {
  widget()->resize(97, 17);
}

TVclCheckBox::TCheckBoxState TVclCheckBox::state() const {
  switch (box()->checkState()) {
    case Qt::Checked: return cbChecked;
    case Qt::PartiallyChecked: return cbGrayed;
    default: return cbUnchecked;
  }
}

void TVclCheckBox::setState(TCheckBoxState state) {
  // The third state stays allowed afterwards: allowGrayed() reads true even once the box is set
  // back to cbChecked.
  if (state == cbGrayed) box()->setTristate(true);
  box()->setCheckState(state == cbChecked ? Qt::Checked : state == cbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
}

TVclRadioButton::TVclRadioButton(TVclWinControl* parent) : TVclButtonControl(new QRadioButton, parent) {
  widget()->resize(113, 17);
}

// ---- label

TVclLabel::TVclLabel(TVclWinControl* parent) : TVclControl(new QLabel, parent) {
  label()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  widget()->resize(32, 13);
  // An auto-sized label follows its font too.
  connect(font(), &TVclFont::changed, this, [this] { setAutoSize(autoSize_); });
}

void TVclLabel::setCaption(const QString& caption) {
  label()->setText(caption);
  if (autoSize_) widget()->resize(label()->sizeHint());
}

void TVclLabel::setAutoSize(bool on) {
  autoSize_ = on;
  // Also run on each font change with the present value, so the label is measured again only while
  // auto-sizing is on.
  if (on) widget()->resize(label()->sizeHint());
}

void TVclLabel::setAlignment(TAlignment alignment) {
  alignment_ = alignment;
  Qt::Alignment h = alignment == taCenter ? Qt::AlignHCenter : alignment == taRightJustify ? Qt::AlignRight : Qt::AlignLeft;
  label()->setAlignment(h | Qt::AlignTop);
}

// ---- lists

TVclCustomListBox::TVclCustomListBox(TVclWinControl* parent) : TVclWinControl(new QListWidget, parent) {
  widget()->resize(121, 97);
  items_ = new TVclStrings(
      [this] {
        QStringList l;
        for (int i = 0; i < list()->count(); ++i) l << list()->item(i)->text();
        return l;
      },
      [this](const QStringList& l) { fill(l); }, this);
  connect(list(), &QListWidget::itemClicked, this, [this] { notify(&TVclControl::OnClick); });
  connect(list(), &QListWidget::itemDoubleClicked, this, [this] { notify(&TVclControl::OnDblClick); });
}

void TVclCustomListBox::fill(const QStringList& lines) {
  QStringList l = lines;
  if (sorted_) l.sort(Qt::CaseInsensitive);
  // The current row is kept by number, not by text: row 2 stays row 2 if at least three lines come
  // in, even when sorting puts another text there. With fewer lines it is not restored.
  int row = list()->currentRow();
  list()->clear();
  list()->addItems(l);
  if (row < list()->count()) list()->setCurrentRow(row);
}

void TVclCustomListBox::setMultiSelect(bool on) {
  list()->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void TVclCustomListBox::setSorted(bool on) {
  sorted_ = on;
  // Refills the list with its own lines, which sorts them. Turning sorting off leaves the rows in
  // their present order.
  if (on) fill(items_->lines());
}

int TVclCustomListBox::topIndex() const {
  // The row at the top left corner of the view is the first visible one; an empty list has none
  // and gives 0.
  QListWidgetItem* top = list()->itemAt(0, 0);
  return top ? list()->row(top) : 0;
}

bool TVclCustomListBox::isSelected(int index) const {
  QListWidgetItem* i = list()->item(index);
  return i && i->isSelected();
}

void TVclCustomListBox::setSelected(int index, bool on) {
  // An index outside the list has no item and is ignored.
  if (QListWidgetItem* i = list()->item(index)) i->setSelected(on);
}

int TVclCustomListBox::itemAtPos(QPoint point) const {
  QListWidgetItem* i = list()->itemAt(point);
  return i ? list()->row(i) : -1;
}

QRect TVclCustomListBox::itemRect(int index) const {
  QListWidgetItem* i = list()->item(index);
  return i ? list()->visualItemRect(i) : QRect();
}

TVclCheckListBox::TVclCheckListBox(TVclWinControl* parent) : TVclCustomListBox(parent) {
  // itemChanged does not tell a user's click from code, so setChecked() raises OnClickCheck too
  // when it alters a mark.
  connect(list(), &QListWidget::itemChanged, this, [this] { notify(&TVclCheckListBox::OnClickCheck); });
}

QListWidgetItem* TVclCheckListBox::item(int index) const {
  QListWidgetItem* i = list()->item(index);
  // Unlike isSelected() and setSelected(), which pass over a bad index, the check list's calls
  // raise an error for it.
  if (!i) throw std::out_of_range("list index out of bounds (" + std::to_string(index) + ")");
  return i;
}

void TVclCheckListBox::setItemEnabled(int index, bool on) {
  QListWidgetItem* i = item(index);
  i->setFlags(on ? i->flags() | Qt::ItemIsEnabled : i->flags() & ~Qt::ItemIsEnabled);
}

void TVclCheckListBox::fill(const QStringList& lines) {
  // Without the block, each mark set below would raise OnClickCheck while the rows are being
  // remade.
  QSignalBlocker block(list());
  // Rows that stay keep their check marks.
  QHash<QString, Qt::CheckState> states;
  // Marks are kept by text, so of equal rows the last one decides: with "a" unchecked and a second
  // "a" checked, both come back checked.
  for (int i = 0; i < list()->count(); ++i) states.insert(list()->item(i)->text(), list()->item(i)->checkState());
  TVclCustomListBox::fill(lines);
  for (int i = 0; i < list()->count(); ++i) {
    QListWidgetItem* it = list()->item(i);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    // Qt draws a check box only for an item that has a check state, so new rows need an explicit
    // Unchecked.
    it->setCheckState(states.value(it->text(), Qt::Unchecked));
  }
}

TVclComboBox::TVclComboBox(TVclWinControl* parent) : TVclWinControl(new QComboBox, parent) {
  combo()->setEditable(true);
  // Text typed and confirmed with Return must not become a new entry of Items.
  combo()->setInsertPolicy(QComboBox::NoInsert);
  widget()->resize(145, 21);
  items_ = new TVclStrings(
      [this] {
        QStringList l;
        for (int i = 0; i < combo()->count(); ++i) l << combo()->itemText(i);
        return l;
      },
      [this](const QStringList& l) {
        QStringList s = l;
        if (sorted_) s.sort(Qt::CaseInsensitive);
        QString text = combo()->currentText();
        QSignalBlocker block(combo());
        combo()->clear();
        combo()->addItems(s);
        // Qt may select the first entry when an empty combo box is filled; -1 undoes that. It also
        // empties the edit field, so the saved text is put back after it. Signals are blocked, so
        // no OnChange comes from this.
        combo()->setCurrentIndex(-1);
        if (combo()->isEditable()) combo()->setEditText(text);
      },
      this);
  connect(combo(), &QComboBox::currentTextChanged, this, [this] { notify(&TVclComboBox::OnChange); });
  // activated comes only from a choice by the user, even of the same entry, while OnChange above
  // also follows changes made by code.
  connect(combo(), &QComboBox::activated, this, [this] { notify(&TVclComboBox::OnSelect); });
}

void TVclComboBox::setText(const QString& text) {
  // Without an edit field only an existing entry can be shown: a text that is not found gives
  // index -1, which clears the choice.
  if (combo()->isEditable()) combo()->setEditText(text); else combo()->setCurrentIndex(combo()->findText(text));
}

void TVclComboBox::setSorted(bool on) {
  sorted_ = on;
  if (on) items_->setLines(items_->lines());
}

// ---- boxes and panels

TVclGroupBox::TVclGroupBox(TVclWinControl* parent) : TVclWinControl(new QGroupBox, parent) {
  widget()->resize(185, 105);
}

TVclRadioGroup::TVclRadioGroup(TVclWinControl* parent) : TVclGroupBox(parent) {
  items_ = new TVclStrings(
      [this] {
        QStringList l;
        for (QRadioButton* b : buttons_) l << b->text();
        return l;
      },
      [this](const QStringList& l) { fill(l); }, this);
}

void TVclRadioGroup::fill(const QStringList& lines) {
  // The choice is kept by position; if the new list is too short for it, no button is checked.
  int index = itemIndex();
  qDeleteAll(buttons_);
  buttons_.clear();
  for (const QString& line : lines) {
    auto* b = new QRadioButton(line, widget());
    connect(b, &QRadioButton::clicked, this, [this] { notify(&TVclControl::OnClick); });
    // A child added to a parent that is already visible stays hidden until it is shown.
    b->show();
    buttons_.append(b);
  }
  setItemIndex(index);
  arrange();
}

int TVclRadioGroup::itemIndex() const {
  for (int i = 0; i < buttons_.size(); ++i) {
    if (buttons_[i]->isChecked()) return i;
  }
  return -1;
}

void TVclRadioGroup::setItemIndex(int index) {
  for (int i = 0; i < buttons_.size(); ++i) {
    // Qt refuses to uncheck the checked button of an exclusive group, so exclusivity is lifted
    // while each button is set. That is what lets -1 clear the whole group.
    buttons_[i]->setAutoExclusive(false);
    buttons_[i]->setChecked(i == index);
    buttons_[i]->setAutoExclusive(true);
  }
}

void TVclRadioGroup::setColumns(int n) {
  // arrange() divides by columns_, so it must never be less than 1.
  columns_ = qMax(1, n);
  arrange();
}

void TVclRadioGroup::setBounds(int left, int top, int width, int height) {
  TVclGroupBox::setBounds(left, top, width, height);
  arrange();
}

void TVclRadioGroup::arrange() {
  if (buttons_.isEmpty()) return;
  // Rounds up: 5 buttons in 2 columns need (5 + 2 - 1) / 2 = 3 rows.
  const int top = 18, rows = (static_cast<int>(buttons_.size()) + columns_ - 1) / columns_;
  const int w = (width() - 16) / columns_, h = qMax(17, (height() - top - 4) / qMax(1, rows));
  for (int i = 0; i < buttons_.size(); ++i) {
    // Buttons run down a column before the next one starts. In a 185 by 105 box with 5 buttons in
    // 2 columns, w is 84 and h is 27, so the fifth (i = 4) sits in column 1, row 1, at x 92, y 45.
    buttons_[i]->setGeometry(8 + (i / rows) * w, top + (i % rows) * h, w, qMin(h, 20));
  }
}

TVclPanel::TVclPanel(TVclWinControl* parent) : TVclWinControl(new QFrame, parent) {
  widget()->resize(185, 41);
  auto* caption = new QLabel(widget());
  caption->setObjectName(QStringLiteral("caption"));
  caption->setAlignment(Qt::AlignCenter);
  // Clicks on the caption have to reach the panel below it.
  caption->setAttribute(Qt::WA_TransparentForMouseEvents);
  // The layout keeps the caption centred; the child controls stay where they are put.
  auto* layout = new QVBoxLayout(widget());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(caption);
  setBevelOuter(bvRaised);
}

// Looks at direct children only, or the caption of a panel placed inside this one could be found
// instead.
QLabel* TVclPanel::captionLabel() const { return widget()->findChild<QLabel*>(QStringLiteral("caption"), Qt::FindDirectChildrenOnly); }

QString TVclPanel::caption() const { return captionLabel()->text(); }

void TVclPanel::setCaption(const QString& caption) {
  captionLabel()->setText(caption);
}

void TVclPanel::setBevelOuter(TBevelCut bevel) {
  bevel_ = bevel;
  auto* frame = static_cast<QFrame*>(widget());
  // bvSpace draws no frame, just like bvNone, but bevelOuter() still returns the value that was
  // set.
  frame->setFrameShape(bevel == bvNone || bevel == bvSpace ? QFrame::NoFrame : QFrame::Panel);
  frame->setFrameShadow(bevel == bvLowered ? QFrame::Sunken : QFrame::Raised);
}

// ---- pictures, numbers, bars

TVclImage::TVclImage(TVclWinControl* parent) : TVclControl(new QLabel, parent) {
  widget()->resize(105, 105);
  label()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TVclImage::setPicture(const QString& fileName) {
  picture_ = fileName;
  label()->setPixmap(QPixmap(fileName));
}

TVclProgressBar::TVclProgressBar(TVclWinControl* parent) : TVclWinControl(new QProgressBar, parent) {
  widget()->resize(150, 17);
  bar()->setRange(0, 100);
  // A new QProgressBar has a value below its range; this makes Position start at 0.
  bar()->setValue(0);
  bar()->setTextVisible(false);
}

TVclSpinControl::TVclSpinControl(QSize size, TVclWinControl* parent) : TVclWinControl(new QSpinBox, parent) {
  widget()->resize(size);
  spin()->setRange(0, 100);
}

TVclSpinEdit::TVclSpinEdit(TVclWinControl* parent) : TVclSpinControl(QSize(121, 22), parent) {
  connect(spin(), &QSpinBox::valueChanged, this, [this] { notify(&TVclSpinEdit::OnChange); });
}

TVclUpDown::TVclUpDown(TVclWinControl* parent) : TVclSpinControl(QSize(17, 25), parent) {
  connect(spin(), &QSpinBox::valueChanged, this, [this] {
    // Both events come after the value has changed, OnChanging first.
    notify(&TVclUpDown::OnChanging);
    notify(&TVclControl::OnClick);
  });
}

}  // namespace scrivel::gui::vcl
