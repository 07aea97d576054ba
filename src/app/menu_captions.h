/*
 * Holds the shell's user-visible texts as compile-time constants. QT_TRANSLATE_NOOP only marks a
 * text for extraction under the context "Tavolin" and yields the source text itself, so code that
 * wants the translation has to look it up with that same context when showing it. Rewording a
 * marked text also changes its lookup key, which detaches the translations made for the old
 * wording.
 */
#pragma once
// The captions and messages of the application shell, as users see them.

#include <QtGlobal>

namespace tavolin::captions {

inline constexpr const char* kSkin = QT_TRANSLATE_NOOP("Tavolin", "スキン");
inline constexpr const char* kTopMost = QT_TRANSLATE_NOOP("Tavolin", "常にトップにする");
inline constexpr const char* kNoThrough = QT_TRANSLATE_NOOP("Tavolin", "マウス透過解除");
inline constexpr const char* kAutostart = QT_TRANSLATE_NOOP("Tavolin", "ログイン時に起動");
inline constexpr const char* kLog = QT_TRANSLATE_NOOP("Tavolin", "ログ");
inline constexpr const char* kAutoReload = QT_TRANSLATE_NOOP("Tavolin", "自動再読み込み");
inline constexpr const char* kAbout = QT_TRANSLATE_NOOP("Tavolin", "Tavolinについて");
inline constexpr const char* kExit = QT_TRANSLATE_NOOP("Tavolin", "終了");
inline constexpr const char* kBrokenSkin = QT_TRANSLATE_NOOP("Tavolin", "スキンファイルが壊れています");
inline constexpr const char* kCompileFailed = QT_TRANSLATE_NOOP("Tavolin", "スクリプトをコンパイルできませんでした");
inline constexpr const char* kScriptFailed = QT_TRANSLATE_NOOP("Tavolin", "スクリプトの実行中にエラーが発生しました");
// Not marked for translation, like the next three: these read the same in every language.
inline constexpr const char* kApplicationTitle = "Tavolin";
inline constexpr const char* kAboutVersion = "Tavolin ver 0.10";
inline constexpr const char* kAboutLine = "Desktop widgets for Linux, on Qt and Scrivel";
inline constexpr const char* kOk = "OK";
inline constexpr const char* kTranslucencyNotice = QT_TRANSLATE_NOOP("Tavolin", "半透明表示について");

}  // namespace tavolin::captions
