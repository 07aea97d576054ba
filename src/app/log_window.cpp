/*
 * Shows the log book's entries in a table that can be filtered by skin and by kind. The book owns
 * the entries and the window holds only rows made from them: a new entry arrives through Append,
 * while a changed filter or a cleared book rebuilds the table through Refill, which calls Append
 * for each entry. Both ways therefore apply the same filter test. Copying reads the rows back from
 * the table, so it yields what the filters let through.
 */
#include "app/log_window.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "skin/qt_text.h"
#include "skin/ui_text.h"

namespace tavolin {
namespace {

constexpr const char* kTitle = QT_TRANSLATE_NOOP("Tavolin", "Tavolin ログ");
constexpr const char* kAllSkins = QT_TRANSLATE_NOOP("Tavolin", "すべてのスキン");
constexpr const char* kAllLevels = QT_TRANSLATE_NOOP("Tavolin", "すべての種類");
// Indexed by the LogLevel value, so the order must be that of the enumerators: Error, Warning,
// Output.
constexpr const char* kLevelNames[] = {QT_TRANSLATE_NOOP("Tavolin", "エラー"), QT_TRANSLATE_NOOP("Tavolin", "警告"),
                                      QT_TRANSLATE_NOOP("Tavolin", "出力")};
constexpr const char* kColumns[] = {QT_TRANSLATE_NOOP("Tavolin", "時刻"), QT_TRANSLATE_NOOP("Tavolin", "スキン"),
                                    QT_TRANSLATE_NOOP("Tavolin", "種類"), QT_TRANSLATE_NOOP("Tavolin", "内容")};
constexpr const char* kCopy = QT_TRANSLATE_NOOP("Tavolin", "コピー");
constexpr const char* kClear = QT_TRANSLATE_NOOP("Tavolin", "消去");

QString levelName(LogLevel level) { return UiText(kLevelNames[static_cast<int>(level)]); }

QString skinName(const std::string& skinFile) { return ToQt(skinFile.substr(skinFile.rfind('/') + 1)); }

}  // namespace

TLogWindow::TLogWindow(TLogBook& book, QWidget* parent) : QWidget(parent, Qt::Window), book_(book) {
  setWindowTitle(UiText(kTitle));
  resize(720, 360);
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  skins_ = new QComboBox(this);
  // The data behind an item is what Passes compares. An empty string stands for all skins, as -1
  // does for all levels below.
  skins_->addItem(UiText(kAllSkins), QString());
  levels_ = new QComboBox(this);
  levels_->addItem(UiText(kAllLevels), -1);
  for (int level = 0; level < 3; ++level) levels_->addItem(levelName(static_cast<LogLevel>(level)), level);
  auto* copy = new QPushButton(UiText(kCopy), this);
  auto* clear = new QPushButton(UiText(kClear), this);
  bar->addWidget(skins_);
  bar->addWidget(levels_);
  bar->addStretch();
  bar->addWidget(copy);
  bar->addWidget(clear);
  layout->addLayout(bar);
  rows_ = new QTreeWidget(this);
  rows_->setRootIsDecorated(false);
  rows_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  QStringList headers;
  for (const char* column : kColumns) headers << UiText(column);
  rows_->setHeaderLabels(headers);
  rows_->header()->setStretchLastSection(true);
  layout->addWidget(rows_);
  // Connected only now because adding the first item to an empty combo box already changes its
  // index, and Refill needs rows_ to exist.
  connect(skins_, &QComboBox::currentIndexChanged, this, &TLogWindow::Refill);
  connect(levels_, &QComboBox::currentIndexChanged, this, &TLogWindow::Refill);
  connect(copy, &QPushButton::clicked, this, &TLogWindow::CopyToClipboard);
  // Clears the book, not the table; the book's cleared signal then empties the rows through
  // Refill.
  connect(clear, &QPushButton::clicked, &book_, &TLogBook::Clear);
  connect(&book_, &TLogBook::added, this, &TLogWindow::Append);
  connect(&book_, &TLogBook::cleared, this, &TLogWindow::Refill);
  // Brings in what was logged before this window existed.
  Refill();
}

void TLogWindow::ShowShared() {
  // WA_DeleteOnClose destroys the window when it is closed, and QPointer then turns null by
  // itself, so the next call builds a new window instead of using a dangling pointer.
  static QPointer<TLogWindow> shared;
  if (!shared) {
    shared = new TLogWindow(TLogBook::Instance());
    shared->setAttribute(Qt::WA_DeleteOnClose);
  }
  shared->show();
  shared->raise();
  shared->activateWindow();
}

void TLogWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  book_.MarkSeen();
}

bool TLogWindow::Passes(const TLogEntry& entry) const {
  const QString skin = skins_->currentData().toString();
  const int level = levels_->currentData().toInt();
  // Skins are compared by file name without the folder, so skins of the same name in different
  // folders share one filter choice.
  return (skin.isEmpty() || skin == skinName(entry.skinFile)) && (level < 0 || level == static_cast<int>(entry.level));
}

void TLogWindow::Append(const TLogEntry& entry) {
  const QString skin = skinName(entry.skinFile);
  // Done before the filter test, so that a skin can be chosen even while its entries are filtered
  // out. The "all" item is already current, so adding one here does not change the index and start
  // a Refill in the middle of this call.
  if (skins_->findData(skin) < 0) skins_->addItem(skin, skin);
  if (!Passes(entry)) return;
  auto* row = new QTreeWidgetItem(
      {entry.time.toString("HH:mm:ss"), skin, levelName(entry.level), QString::fromStdString(entry.text)});
  // Column 3 holds the message text; the other columns keep their normal colour.
  if (entry.level == LogLevel::Error) row->setForeground(3, QColor(0xC0, 0x20, 0x20));
  rows_->addTopLevelItem(row);
  if (isVisible()) book_.MarkSeen();
}

void TLogWindow::Refill() {
  // Only the rows go. The skin choices stay, so the current filter survives a cleared log.
  rows_->clear();
  for (const TLogEntry& entry : book_.Entries()) Append(entry);
}

// findData gives -1 for a name that has logged nothing yet; max turns that into 0, the "all skins"
// item.
void TLogWindow::SetSkinFilter(const QString& name) { skins_->setCurrentIndex(std::max(0, skins_->findData(name))); }

void TLogWindow::SetLevelFilter(int level) { levels_->setCurrentIndex(std::max(0, levels_->findData(level))); }

QString TLogWindow::VisibleText() const {
  QStringList lines;
  // With rows selected only those are returned, otherwise every row in the table. Columns are
  // joined by tabs, so the text pastes into a spreadsheet as cells.
  const bool selection = !rows_->selectedItems().isEmpty();
  for (int i = 0; i < rows_->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* row = rows_->topLevelItem(i);
    if (selection && !row->isSelected()) continue;
    lines << row->text(0) + '\t' + row->text(1) + '\t' + row->text(2) + '\t' + row->text(3);
  }
  return lines.join('\n');
}

void TLogWindow::CopyToClipboard() const { QApplication::clipboard()->setText(VisibleText()); }

}  // namespace tavolin
