/*
 * Translates interface texts keyed by their Japanese source and manages the one translator that
 * makes them English. The language choice is parsed from its setting text, then installed, after
 * which UiText lookups use it.
 */
#include "skin/ui_text.h"

#include <QCoreApplication>
#include <QTranslator>

#include <memory>

namespace tavolin {

// Qt returns the source text when no translator has an entry, so Japanese needs no translation
// file.
QString UiText(const char* japanese) { return QCoreApplication::translate(kUiContext, japanese); }

TUiLanguage ParseUiLanguage(std::string_view value) {
  if (value == "ja") return TUiLanguage::Japanese;
  if (value == "en") return TUiLanguage::English;
  return TUiLanguage::Automatic;
}

std::string_view UiLanguageValue(TUiLanguage language) {
  switch (language) {
    case TUiLanguage::Japanese: return "ja";
    case TUiLanguage::English: return "en";
    case TUiLanguage::Automatic: break;
  }
  return "";
}

TUiLanguage InstallUiLanguage(TUiLanguage choice, const QLocale& locale) {
  // The application does not take ownership of a translator, so this static keeps it alive while
  // installed. Automatic under a German locale, for example, selects English; a switch to Japanese
  // leaves none installed.
  static std::unique_ptr<QTranslator> installed;
  if (installed) QCoreApplication::removeTranslator(installed.get());
  installed.reset();
  TUiLanguage language = choice;
  if (language == TUiLanguage::Automatic)
    language = locale.language() == QLocale::Japanese ? TUiLanguage::Japanese : TUiLanguage::English;
  // The sources are Japanese: only English needs a translation, built into the program.
  if (language == TUiLanguage::English) {
    auto english = std::make_unique<QTranslator>();
    if (english->load(QStringLiteral(":/translations/tavolin_en.qm"))) {
      QCoreApplication::installTranslator(english.get());
      installed = std::move(english);
    }
  }
  return language;
}

}  // namespace tavolin
