/*
 * Builds a modal dialog from a skin's settings and writes the answers back. The constructor stacks
 * one row per visible setting, with y_ as the running top edge, and collects the input controls in
 * controls_, each tagged with its setting's id. EditSkinSettings runs the dialog, and ApplyTo
 * finds the records again by that id, so the list changes only after OK.
 */
#include "skin/settings_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <charconv>

#include "skin/qt_text.h"
#include "skin/skin_values.h"
#include "skin/ui_text.h"

namespace tavolin {

namespace {

constexpr const char* kCaption = QT_TRANSLATE_NOOP("Tavolin", "設定");
constexpr const char* kCancel = QT_TRANSLATE_NOOP("Tavolin", "キャンセル");
constexpr const char* kFontFamily =
    "\xEF\xBC\xAD\xEF\xBC\xB3 \xEF\xBC\xB0\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF";  // ＭＳ Ｐゴシック
// The row control's property that names its setting.
constexpr const char* kSettingId = "settingId";
constexpr int kClientWidth = 400;
constexpr int kButtonPanelHeight = 41;
constexpr int kRowControlLeft = 240;
constexpr int kRowControlWidth = 150;

// Comma text: items separated by commas or blanks, double quotes group.
std::vector<std::string> commaItems(const std::string& text) {
  // `any` tells an item that was begun from none at all: a pair of quotes with nothing between
  // gives an empty item, while two commas in a row give none. So `a,"b c",,d e` becomes a, b c, d
  // and e. The position in this result is what a combobox stores as its value.
  std::vector<std::string> items;
  std::string item;
  bool quoted = false, any = false;
  auto flush = [&] {
    if (any || !item.empty()) items.push_back(item);
    item.clear();
    any = false;
  };
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if (!quoted && (c == ',' || static_cast<unsigned char>(c) <= ' ')) {
      if (c == ',' || any || !item.empty()) flush();
    } else {
      item.push_back(c);
      any = true;
    }
  }
  if (any || !item.empty()) items.push_back(item);
  return items;
}

// A decimal integer n with 0 <= n < count, or -1.
int chosenIndex(const std::string& value, int count) {
  // With a count of 3, "2" gives 2, while "3", "-1", "1x", an empty text and a number too large
  // for int all give -1, which QComboBox takes as no selection.
  int n = -1;
  auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), n);
  if (error != std::errc() || end != value.data() + value.size() || value.empty()) return -1;
  return n >= 0 && n < count ? n : -1;
}

// Skins may write either form; ApplyTo stores 1 or 0, so "true" turns into "1" after OK.
bool isChecked(const std::string& value) { return LowerAscii(value) == "true" || value == "1"; }

}  // namespace

TForm1::TForm1(const TSettingList& settings, QWidget* parent) : QDialog(parent), rows_(new QWidget(this)) {
  setWindowTitle(UiText(kCaption));
  QPalette look = palette();
  look.setColor(QPalette::Window, QColor(244, 244, 244));
  setPalette(look);
  setAutoFillBackground(true);
  QFont font(QString::fromUtf8(kFontFamily));
  // The font must be set before the rows are added, because their heights are measured with it.
  font.setPixelSize(12);
  setFont(font);
  for (const TSettingData& setting : settings) {
    // Settings skipped here have no control, so ApplyTo leaves their values as they are.
    if (!setting.type.empty() && setting.type != "none") AddRow(setting);
  }
  // The rows get y_ plus 30 pixels and the button panel the rest: with y_ at 100 the height is
  // 171, and the panel begins at 130.
  int height = y_ + kButtonPanelHeight + 30;
  rows_->setGeometry(0, 0, kClientWidth, height - kButtonPanelHeight);
  auto* panel = new QWidget(this);
  panel->setGeometry(0, height - kButtonPanelHeight, kClientWidth, kButtonPanelHeight);
  auto* ok = new QPushButton(QStringLiteral("OK"), panel);
  ok->setGeometry(224, 8, 75, 25);
  ok->setDefault(true);
  auto* cancel = new QPushButton(UiText(kCancel), panel);
  cancel->setGeometry(312, 8, 75, 25);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  setFixedSize(kClientWidth, height);
  // Comes after the size is fixed, since the centre of rect() depends on it.
  if (QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
}

void TForm1::AddRow(const TSettingData& setting) {
  QWidget* control = nullptr;
  if (setting.type == "editbox") {
    auto* edit = new QLineEdit(ToQt(setting.value), rows_);
    // Only the display is masked; text() still returns what was typed.
    if (TrimAscii(LowerAscii(setting.option)) == "password") edit->setEchoMode(QLineEdit::Password);
    control = edit;
  } else if (setting.type == "combobox") {
    auto* list = new QComboBox(rows_);
    for (const std::string& item : commaItems(setting.option)) list->addItem(ToQt(item));
    list->setCurrentIndex(chosenIndex(setting.value, list->count()));
    control = list;
  } else if (setting.type == "checkbox") {
    auto* check = new QCheckBox(ToQt(setting.description), rows_);
    check->setChecked(isChecked(setting.value));
    check->setGeometry(10, y_ + 10, 300, check->sizeHint().height());
    check->setProperty(kSettingId, ToQt(setting.id));
    controls_.push_back(check);
    y_ = check->geometry().bottom() + 1 + 10;
    // A checkbox carries the description as its own text, so it gets no separate label and
    // advances y_ itself.
    return;
  }
  if (control) {
    control->setGeometry(kRowControlLeft, y_ + 10, kRowControlWidth, control->sizeHint().height());
    control->setProperty(kSettingId, ToQt(setting.id));
    controls_.push_back(control);
  }
  // A type without a control still shows its description. The next row starts below the label,
  // whose height grows with the wrapped text.
  y_ = AddDescription(setting, y_);
}

// Returns the top edge for the next row. QRect::bottom() is the last row of pixels inside, hence
// the 1: at y = 0 a label 24 high spans 10 to 33, and the result is 33 + 1 + 10 = 44.
int TForm1::AddDescription(const TSettingData& setting, int y) {
  auto* label = new QLabel(ToQt(setting.description), rows_);
  label->setWordWrap(true);
  // Keeps Qt from reading a description that contains tags as rich text.
  label->setTextFormat(Qt::PlainText);
  label->setGeometry(10, y + 10, 200, label->heightForWidth(200));
  return label->geometry().bottom() + 1 + 10;
}

void TForm1::ApplyTo(TSettingList& settings) const {
  for (QWidget* control : controls_) {
    std::string id = FromQt(control->property(kSettingId).toString());
    TSettingData* record = nullptr;
    for (std::size_t i = 0; i < settings.size() && !record; ++i) {
      if (settings[i].id == id) record = &settings[i];
    }
    if (!record) continue;
    if (auto* edit = qobject_cast<QLineEdit*>(control)) record->value = FromQt(edit->text());
    // Without a selection this stores "-1", which chosenIndex reads as no selection again.
    if (auto* list = qobject_cast<QComboBox*>(control)) record->value = std::to_string(list->currentIndex());
    if (auto* check = qobject_cast<QCheckBox*>(control)) record->value.assign(1, check->isChecked() ? '1' : '0');
  }
}

// Returns true when the user accepted; otherwise the settings stay untouched.
bool EditSkinSettings(TSettingList& settings, QWidget* parent) {
  TForm1 dialog(settings, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  dialog.ApplyTo(settings);
  return true;
}

}  // namespace tavolin
