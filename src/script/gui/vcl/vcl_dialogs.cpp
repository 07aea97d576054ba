/*
 * Puts script-visible dialog objects on top of Qt's dialogs. The file and font dialogs run a Qt
 * dialog to its end inside execute and store the result only when the user accepts. The find and
 * replace dialogs build their window in the constructor, and execute merely shows it and returns;
 * from then on a click on a find or replace button records that button in extra_ and raises an
 * event, whose handler can read the texts and options back.
 */
#include "script/gui/vcl/vcl_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "script/gui/vcl/vcl_control.h"

namespace scrivel::gui::vcl {

// Climbs the QObject parents to the first widget and takes its top-level window. The result is
// null when no window is active either, so callers must accept null.
QWidget* TVclCommonDialog::dialogParent() const {
  for (QObject* o = parent(); o; o = o->parent()) {
    if (o->isWidgetType()) return static_cast<QWidget*>(o)->window();
  }
  return QApplication::activeWindow();
}

// ---- file names

TVclOpenDialog::TVclOpenDialog(QObject* parent) : TVclCommonDialog(parent) {
  // Files reads and writes chosen_ through these two functions. They capture this, so they must
  // not be called once the dialog is gone.
  files_ = new TVclStrings([this] { return chosen_; }, [this](const QStringList& l) { chosen_ = l; }, this);
}

// Takes the text in pairs of caption and patterns: "Text|*.txt;*.log" gives "Text (*.txt *.log)".
// A last caption without patterns is dropped, and empty text gives no filters.
QStringList TVclOpenDialog::nameFilters(const QString& filter) {
  QStringList parts = filter.split(QLatin1Char('|'));
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    out << parts[i] + QStringLiteral(" (") + patterns.replace(QLatin1Char(';'), QLatin1Char(' ')) + QLatin1Char(')');
  }
  return out;
}

bool TVclOpenDialog::execute() {
  QFileDialog dialog(dialogParent(), title_, initialDir_);
  dialog.setAcceptMode(saving() ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // A save may name a file that does not exist yet, so it takes any name and ignores
  // ofAllowMultiSelect.
  dialog.setFileMode(saving() ? QFileDialog::AnyFile
                     : options_.testFlag(ofAllowMultiSelect) ? QFileDialog::ExistingFiles
                                                             : QFileDialog::ExistingFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !options_.testFlag(ofOverwritePrompt));
  const QStringList filters = nameFilters(filter_);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    // FilterIndex counts from 1. With two filters, 2 picks filters[1], while 0 or 3 falls outside
    // and picks the first.
    dialog.selectNameFilter(filters.value(filterIndex_ - 1, filters.first()));
  }
  if (!defaultExt_.isEmpty()) dialog.setDefaultSuffix(defaultExt_);
  if (!fileName_.isEmpty()) dialog.selectFile(fileName_);
  raiseEvent(static_cast<TVclCommonDialog*>(this), &TVclCommonDialog::OnShow);
  const bool accepted = dialog.exec() == QDialog::Accepted;
  raiseEvent(static_cast<TVclCommonDialog*>(this), &TVclCommonDialog::OnClose);
  // A cancel leaves FileName, Files and FilterIndex as they were.
  if (!accepted) return false;
  chosen_ = dialog.selectedFiles();
  fileName_ = chosen_.value(0);
  // Without filters indexOf gives -1, so the index becomes 0.
  filterIndex_ = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
  return true;
}

// ---- font

TVclFontDialog::TVclFontDialog(QObject* parent)
    : TVclCommonDialog(parent), holder_(new QWidget), font_(new TVclFont(holder_, this)) {}

// The holder has no parent widget to delete it. The font object watches it by QPointer, which
// turns null here.
TVclFontDialog::~TVclFontDialog() { delete holder_; }

bool TVclFontDialog::execute() {
  bool ok = false;
  QFont chosen = QFontDialog::getFont(&ok, holder_->font(), dialogParent());
  // font_ reads this widget each time it is asked, so Font shows the choice without further
  // copying.
  if (ok) holder_->setFont(chosen);
  return ok;
}

// ---- find and replace

TVclFindDialog::TVclFindDialog(QObject* parent) : TVclCommonDialog(parent) { build(); }

// A parent window set in execute may already have deleted the dialog; the QPointer is then null
// and the delete does nothing.
TVclFindDialog::~TVclFindDialog() { delete dialog_; }

void TVclFindDialog::addButton(const QString& caption, TFindOptions flags, void (TVclFindDialog::*signal)(TVclEvent*)) {
  auto* button = new QPushButton(caption, dialog_);
  static_cast<QGridLayout*>(dialog_->layout())->addWidget(button, dialog_->layout()->count(), 2);
  connect(button, &QPushButton::clicked, this, [this, flags, signal] {
    // Set before the signal, so that a handler reading Options sees which button was pressed.
    extra_ = flags;
    TVclEvent e;
    emit(this->*signal)(&e);
  });
}

void TVclFindDialog::build() {
  dialog_ = new QDialog(nullptr, Qt::Dialog);
  dialog_->setWindowTitle(QStringLiteral("Find"));
  auto* grid = new QGridLayout(dialog_);
  findEdit_ = new QLineEdit(dialog_);
  matchCase_ = new QCheckBox(QStringLiteral("Match case"), dialog_);
  wholeWord_ = new QCheckBox(QStringLiteral("Whole word"), dialog_);
  down_ = new QCheckBox(QStringLiteral("Down"), dialog_);
  down_->setChecked(true);
  grid->addWidget(new QLabel(QStringLiteral("Find what:"), dialog_), 0, 0);
  grid->addWidget(findEdit_, 0, 1);
  // Row 1 stays empty here; TVclReplaceDialog puts its replace text there.
  grid->addWidget(matchCase_, 2, 0);
  grid->addWidget(wholeWord_, 3, 0);
  grid->addWidget(down_, 4, 0);
  addButton(QStringLiteral("Find Next"), frFindNext, &TVclFindDialog::OnFind);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), dialog_);
  grid->addWidget(cancel, 5, 2);
  connect(cancel, &QPushButton::clicked, this, [this] { closeDialog(); });
}

QString TVclFindDialog::findText() const { return findEdit_->text(); }
void TVclFindDialog::setFindText(const QString& text) { findEdit_->setText(text); }

TVclFindDialog::TFindOptions TVclFindDialog::options() const {
  TFindOptions o = extra_;
  o.setFlag(frDown, down_->isChecked());
  o.setFlag(frMatchCase, matchCase_->isChecked());
  o.setFlag(frWholeWord, wholeWord_->isChecked());
  return o;
}

// Splits the flags between the check boxes and extra_, and options() joins them again: 21 (1 + 4 +
// 16) checks Down and Match case and leaves frReplace in extra_.
void TVclFindDialog::setOptions(TFindOptions options) {
  down_->setChecked(options.testFlag(frDown));
  matchCase_->setChecked(options.testFlag(frMatchCase));
  wholeWord_->setChecked(options.testFlag(frWholeWord));
  extra_ = options & (frFindNext | frReplace | frReplaceAll);
}

bool TVclFindDialog::execute() {
  // setParent without the Qt::Dialog flag would embed the dialog in the parent as a child widget.
  if (QWidget* p = dialogParent(); p && dialog_->parentWidget() != p) dialog_->setParent(p, Qt::Dialog);
  raiseEvent(static_cast<TVclCommonDialog*>(this), &TVclCommonDialog::OnShow);
  dialog_->show();
  dialog_->raise();
  return true;
}

void TVclFindDialog::closeDialog() {
  // Keeps OnClose from being raised for a window that is already hidden.
  if (!dialog_->isVisible()) return;
  dialog_->hide();
  raiseEvent(static_cast<TVclCommonDialog*>(this), &TVclCommonDialog::OnClose);
}

TVclReplaceDialog::TVclReplaceDialog(QObject* parent) : TVclFindDialog(parent) {
  // The base built the find part; the replace part is added here, once constructed.
  dialog_->setWindowTitle(QStringLiteral("Replace"));
  replaceEdit_ = new QLineEdit(dialog_);
  auto* grid = static_cast<QGridLayout*>(dialog_->layout());
  grid->addWidget(new QLabel(QStringLiteral("Replace with:"), dialog_), 1, 0);
  grid->addWidget(replaceEdit_, 1, 1);
  auto replaceButton = [this, grid](const QString& caption, TFindOptions flags, int row) {
    auto* button = new QPushButton(caption, dialog_);
    grid->addWidget(button, row, 2);
    connect(button, &QPushButton::clicked, this, [this, flags] {
      extra_ = flags;
      raiseEvent(this, &TVclReplaceDialog::OnReplace);
    });
  };
  replaceButton(QStringLiteral("Replace"), frReplace, 6);
  replaceButton(QStringLiteral("Replace All"), frReplaceAll, 7);
}

QString TVclReplaceDialog::replaceText() const { return replaceEdit_ ? replaceEdit_->text() : QString(); }
void TVclReplaceDialog::setReplaceText(const QString& text) { replaceEdit_->setText(text); }

}  // namespace scrivel::gui::vcl
