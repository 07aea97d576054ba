#pragma once
// The captions and messages of the application shell, as users see them.

namespace tavolin::captions {

inline constexpr const char* kSkin = "スキン";
inline constexpr const char* kTopMost = "常にトップにする";
inline constexpr const char* kNoThrough = "マウス透過解除";
inline constexpr const char* kLog = "ログ";
inline constexpr const char* kAutoReload = "自動再読み込み";
inline constexpr const char* kAbout = "Tavolinについて";
inline constexpr const char* kExit = "終了";
inline constexpr const char* kBrokenSkin = "スキンファイルが壊れています";
inline constexpr const char* kCompileFailed = "スクリプトをコンパイルできませんでした";
inline constexpr const char* kScriptFailed = "スクリプトの実行中にエラーが発生しました";
inline constexpr const char* kApplicationTitle = "Tavolin";
inline constexpr const char* kAboutVersion = "Tavolin ver 0.10";
inline constexpr const char* kAboutLine = "Desktop widgets for Linux, on Qt and Scrivel";
inline constexpr const char* kOk = "OK";
inline constexpr const char* kTranslucencyNotice = "半透明表示について";

}  // namespace tavolin::captions
