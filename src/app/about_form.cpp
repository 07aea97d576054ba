#include "app/about_form.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "app/menu_captions.h"
#include "skin/ui_text.h"

namespace tavolin {

namespace {

TSetting* languageStore = nullptr;

constexpr const char* kLanguage = QT_TRANSLATE_NOOP("Tavolin", "言語（次回の起動から）");
constexpr const char* kAutomatic = QT_TRANSLATE_NOOP("Tavolin", "自動");

}  // namespace

void TAboutForm::SetLanguageStore(TSetting* store) { languageStore = store; }

TAboutForm::TAboutForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(UiText(captions::kAbout));
  setFixedSize(265, 106);
  auto* version = new QLabel(QString::fromUtf8(captions::kAboutVersion), this);
  QFont big = version->font();
  big.setPixelSize(16);
  version->setFont(big);
  version->move(40, 24);
  auto* line = new QLabel(QString::fromUtf8(captions::kAboutLine), this);
  line->move(40, 48);
  auto* ok = new QPushButton(QString::fromUtf8(captions::kOk), this);
  ok->setGeometry(176, 72, 75, 25);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  if (languageStore) {
    // Below the box's own contents; the choice applies from the next start.
    setFixedSize(265, 140);
    auto* label = new QLabel(UiText(kLanguage), this);
    label->move(16, 112);
    auto* languages = new QComboBox(this);
    languages->setObjectName(QStringLiteral("language"));
    languages->addItem(UiText(kAutomatic), QString());
    languages->addItem(QStringLiteral("日本語"), QStringLiteral("ja"));
    languages->addItem(QStringLiteral("English"), QStringLiteral("en"));
    const std::string_view stored = UiLanguageValue(ParseUiLanguage(languageStore->ReadValue(kUiLanguageKey)));
    languages->setCurrentIndex(languages->findData(QString::fromUtf8(stored.data(), static_cast<qsizetype>(stored.size()))));
    languages->setGeometry(160, 108, 95, 24);
    connect(languages, &QComboBox::currentIndexChanged, this, [languages] {
      languageStore->WriteValue(kUiLanguageKey, languages->currentData().toString().toStdString());
    });
  }
  if (QScreen* screen = QGuiApplication::primaryScreen()) move(screen->geometry().center() - rect().center());
}

}  // namespace tavolin
