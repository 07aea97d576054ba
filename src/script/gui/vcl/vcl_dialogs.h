/*
 * Declares dialog components that scripts drive through Qt properties: a script sets them, calls
 * execute and reads the outcome back from the same object. The common base carries the OnShow and
 * OnClose signals and the search for a parent window. Save differs from open only by its answer to
 * saving(), which the shared execute asks, and replace extends the find window that its base class
 * has already built.
 */
#pragma once
// The common dialogs: open and save file names, font, find and replace. `execute` shows
// the dialog (the find dialogs stay open and raise OnFind / OnReplace).

#include <QDialog>
#include <QPointer>

#include "script/gui/vcl/vcl_component.h"
#include "script/gui/vcl/vcl_font.h"
#include "script/gui/vcl/vcl_strings.h"

class QLineEdit;
class QCheckBox;

namespace scrivel::gui::vcl {

class TVclCommonDialog : public TVclComponent {
  Q_OBJECT
  Q_CLASSINFO("VclClass", "TCommonDialog")
 public:
  using TVclComponent::TVclComponent;
  // For the file and font dialogs the result tells whether the user accepted. The find dialogs
  // return true as soon as their window is shown, so there it says nothing about an answer.
  virtual bool execute() = 0;

 signals:
  void OnShow(scrivel::gui::vcl::TVclEvent* event);
  void OnClose(scrivel::gui::vcl::TVclEvent* event);

 protected:
  // The window the dialog belongs to: the form it is on, else the active window.
  QWidget* dialogParent() const;
};

class TVclOpenDialog : public TVclCommonDialog {
  Q_OBJECT
  Q_CLASSINFO("VclClass", "TOpenDialog")
  Q_PROPERTY(QString FileName READ fileName WRITE setFileName)
  Q_PROPERTY(QString Filter READ filter WRITE setFilter)
  Q_PROPERTY(int FilterIndex READ filterIndex WRITE setFilterIndex)
  Q_PROPERTY(QString InitialDir READ initialDir WRITE setInitialDir)
  Q_PROPERTY(QString DefaultExt READ defaultExt WRITE setDefaultExt)
  Q_PROPERTY(QString Title READ title WRITE setTitle)
  Q_PROPERTY(TOpenOptions Options READ options WRITE setOptions)
  Q_PROPERTY(scrivel::gui::vcl::TVclStrings* Files READ files)
 public:
  // Bit values, so options combine: 2 | 4 is 6, overwrite prompt with multiple selection.
  enum TOpenOption { ofReadOnly = 1, ofOverwritePrompt = 2, ofAllowMultiSelect = 4, ofPathMustExist = 8,
                     ofFileMustExist = 16 };
  Q_DECLARE_FLAGS(TOpenOptions, TOpenOption)
  Q_FLAG(TOpenOptions)
  explicit TVclOpenDialog(QObject* parent = nullptr);
  QString fileName() const { return fileName_; }
  void setFileName(const QString& v) { fileName_ = v; }
  QString filter() const { return filter_; }
  void setFilter(const QString& v) { filter_ = v; }
  int filterIndex() const { return filterIndex_; }
  void setFilterIndex(int v) { filterIndex_ = v; }
  QString initialDir() const { return initialDir_; }
  void setInitialDir(const QString& v) { initialDir_ = v; }
  QString defaultExt() const { return defaultExt_; }
  void setDefaultExt(const QString& v) { defaultExt_ = v; }
  QString title() const { return title_; }
  void setTitle(const QString& v) { title_ = v; }
  TOpenOptions options() const { return options_; }
  void setOptions(TOpenOptions v) { options_ = v; }
  TVclStrings* files() const { return files_; }
  bool execute() override;
  // The Qt name filters of a VCL filter text ("Text|*.txt|All|*.*").
  static QStringList nameFilters(const QString& filter);

 protected:
  // Asked in execute and not in the constructor, where an override could not be reached yet.
  virtual bool saving() const { return false; }

 private:
  QString fileName_, filter_, initialDir_, defaultExt_, title_;
  // The files of the last accepted run, which files_ works on. That run also copies the first
  // entry to fileName_, but setFileName changes fileName_ alone.
  QStringList chosen_;
  // Counts from 1, but is 0 after a run accepted without filters.
  int filterIndex_ = 1;
  TOpenOptions options_;
  TVclStrings* files_;
};

class TVclSaveDialog : public TVclOpenDialog {
  Q_OBJECT
  Q_CLASSINFO("VclClass", "TSaveDialog")
 public:
  using TVclOpenDialog::TVclOpenDialog;

 protected:
  bool saving() const override { return true; }
};

class TVclFontDialog : public TVclCommonDialog {
  Q_OBJECT
  Q_CLASSINFO("VclClass", "TFontDialog")
  Q_PROPERTY(scrivel::gui::vcl::TVclFont* Font READ font)
 public:
  explicit TVclFontDialog(QObject* parent = nullptr);
  ~TVclFontDialog() override;
  TVclFont* font() const { return font_; }
  bool execute() override;

 private:
  QWidget* holder_;  // the font lives on a widget that is never shown
  TVclFont* font_;
};

class TVclFindDialog : public TVclCommonDialog {
  Q_OBJECT
  Q_CLASSINFO("VclClass", "TFindDialog")
  Q_PROPERTY(QString FindText READ findText WRITE setFindText)
  Q_PROPERTY(TFindOptions Options READ options WRITE setOptions)
 public:
  // frDown, frMatchCase and frWholeWord mirror the check boxes; the other three tell which button
  // was pressed last.
  enum TFindOption { frDown = 1, frFindNext = 2, frMatchCase = 4, frWholeWord = 8, frReplace = 16,
                     frReplaceAll = 32 };
  Q_DECLARE_FLAGS(TFindOptions, TFindOption)
  Q_FLAG(TFindOptions)
  explicit TVclFindDialog(QObject* parent = nullptr);
  ~TVclFindDialog() override;
  QString findText() const;
  void setFindText(const QString& text);
  TFindOptions options() const;
  void setOptions(TFindOptions options);
  bool execute() override;
  // Hides the window and raises OnClose, or does nothing while it is hidden. The window is kept,
  // so execute can show it again.
  void closeDialog();
  QDialog* dialog() const { return dialog_; }

 signals:
  void OnFind(scrivel::gui::vcl::TVclEvent* event);

 protected:
  void build();
  void addButton(const QString& caption, TFindOptions flags, void (TVclFindDialog::*signal)(TVclEvent*));
  // A QPointer, because a parent window given in execute deletes the dialog along with itself. The
  // widgets below are its children and go with it.
  QPointer<QDialog> dialog_;
  QLineEdit* findEdit_;
  QCheckBox* matchCase_;
  QCheckBox* wholeWord_;
  QCheckBox* down_;
  // Holds the button flags; options() adds the check box states when it is read.
  TFindOptions extra_;
};

class TVclReplaceDialog : public TVclFindDialog {
  Q_OBJECT
  Q_CLASSINFO("VclClass", "TReplaceDialog")
  Q_PROPERTY(QString ReplaceText READ replaceText WRITE setReplaceText)
 public:
  explicit TVclReplaceDialog(QObject* parent = nullptr);
  QString replaceText() const;
  void setReplaceText(const QString& text);

 signals:
  void OnReplace(scrivel::gui::vcl::TVclEvent* event);

 private:
  // Null until the derived constructor body makes it, after the base has built its window.
  QLineEdit* replaceEdit_ = nullptr;
};

}  // namespace scrivel::gui::vcl
