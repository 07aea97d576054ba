#pragma once
// Texts of Tavolin's own menus, dialogs and notices. The sources write them in Japanese,
// marked with QT_TRANSLATE_NOOP("Tavolin", ...) so that lupdate finds them; they are shown
// through UiText, in the user's language: Japanese under a Japanese locale, English under
// every other (translations/tavolin_en.ts). Texts that scripts can see never pass here.

#include <QLocale>
#include <QString>

#include <string_view>

namespace tavolin {

inline constexpr const char* kUiContext = "Tavolin";

// `japanese` (UTF-8) in the language of the user interface.
QString UiText(const char* japanese);

enum class TUiLanguage { Automatic, Japanese, English };

// The application configuration's `Language`: "ja", "en", anything else automatic.
inline constexpr std::string_view kUiLanguageKey = "Language";
TUiLanguage ParseUiLanguage(std::string_view value);
std::string_view UiLanguageValue(TUiLanguage language);

// Loads the translation `choice` asks for (Automatic: by `locale`) into the application,
// replacing the one loaded before. Returns the language the texts now show in.
TUiLanguage InstallUiLanguage(TUiLanguage choice, const QLocale& locale);

}  // namespace tavolin
