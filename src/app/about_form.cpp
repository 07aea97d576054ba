/*
 * Builds the about dialog: version, a line of text, a button that opens the translucency notice,
 * OK, and a language choice when there is a store to keep it in. The store is a pointer shared by
 * the whole file, set through SetLanguageStore; the constructor tests it and the choice reads and
 * writes through it. It therefore has to be set before a dialog is constructed, and must outlive
 * the dialogs that show the choice.
 */
#include "app/about_form.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "app/menu_captions.h"
#include "skin/translucency_notice.h"
#include "skin/ui_text.h"

namespace tavolin {

namespace {

TSetting* languageStore = nullptr;

// The macro only marks the text for translation; UiText is applied where the text is shown.
constexpr const char* kLanguage = QT_TRANSLATE_NOOP("Tavolin", "言語（次回の起動から）");
constexpr const char* kAutomatic = QT_TRANSLATE_NOOP("Tavolin", "自動");

// The language switch: its choice applies from the next start.
QHBoxLayout* languageRow(QWidget* owner) {
  auto* languages = new QComboBox(owner);
  languages->setObjectName(QStringLiteral("language"));
  languages->addItem(UiText(kAutomatic), QString());
  languages->addItem(QStringLiteral("日本語"), QStringLiteral("ja"));
  languages->addItem(QStringLiteral("English"), QStringLiteral("en"));
  // The stored text is parsed and turned back into a language value before it is looked up among
  // the items' data: "en" selects index 2.
  const std::string_view stored = UiLanguageValue(ParseUiLanguage(languageStore->ReadValue(kUiLanguageKey)));
  languages->setCurrentIndex(languages->findData(QString::fromUtf8(stored.data(), static_cast<qsizetype>(stored.size()))));
  // Connected after the stored choice is selected, so opening the dialog writes nothing; only a
  // later change does.
  QObject::connect(languages, &QComboBox::currentIndexChanged, owner, [languages] {
    languageStore->WriteValue(kUiLanguageKey, languages->currentData().toString().toStdString());
  });
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(UiText(kLanguage), owner));
  row->addStretch();
  row->addWidget(languages);
  return row;
}

}  // namespace

void TAboutForm::SetLanguageStore(TSetting* store) { languageStore = store; }

TAboutForm::TAboutForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(UiText(captions::kAbout));
  auto* version = new QLabel(QString::fromUtf8(captions::kAboutVersion), this);
  QFont big = version->font();
  big.setPixelSize(16);
  version->setFont(big);
  auto* line = new QLabel(QString::fromUtf8(captions::kAboutLine), this);
  auto* notice = new QPushButton(UiText(captions::kTranslucencyNotice), this);
  connect(notice, &QPushButton::clicked, this, [] { TTranslucencyNotice::Show(); });
  auto* ok = new QPushButton(QString::fromUtf8(captions::kOk), this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  // Laid out, not placed: the texts take the room their font needs.
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(notice);
  buttons->addStretch();
  buttons->addWidget(ok);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(40, 20, 14, 10);
  layout->addWidget(version);
  layout->addWidget(line);
  layout->addSpacing(8);
  // languageRow uses the store without testing it, so this check must stay in front of it.
  if (languageStore) layout->addLayout(languageRow(this));
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  adjustSize();
  // Needs the final size from adjustSize above. On a 1920x1080 screen at the origin a 300x160
  // dialog moves to 959-149, 539-79, which is (810, 460).
  if (QScreen* screen = QGuiApplication::primaryScreen()) move(screen->geometry().center() - rect().center());
}

}  // namespace tavolin
