#pragma once
// The log window: every entry of the log book with its time, skin and level, filtered by
// skin and by level, to copy or clear. Opening it marks the skins' errors as seen.

#include <QWidget>

#include "app/log_book.h"

class QComboBox;
class QTreeWidget;

namespace tavolin {

class TLogWindow : public QWidget {
  Q_OBJECT
 public:
  explicit TLogWindow(TLogBook& book, QWidget* parent = nullptr);

  // The one window of the program, created on first use and raised.
  static void ShowShared();

  // The selected rows, or every shown row when none is selected, as lines
  // "time<TAB>skin<TAB>level<TAB>text": what Copy puts on the clipboard.
  QString VisibleText() const;
  void SetSkinFilter(const QString& skinName);  // empty: every skin
  void SetLevelFilter(int level);               // -1: every level, else a LogLevel

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Append(const TLogEntry& entry);
  void Refill();
  void CopyToClipboard() const;
  bool Passes(const TLogEntry& entry) const;

  TLogBook& book_;
  QComboBox* skins_ = nullptr;
  QComboBox* levels_ = nullptr;
  QTreeWidget* rows_ = nullptr;
};

}  // namespace tavolin
