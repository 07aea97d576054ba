#pragma once

#include <QFont>

#include <optional>
#include <string>
#include <string_view>

#include "app/setting.h"
#include "skin/skin_values.h"

namespace tavolin {

// Keys of a skin's window configuration file.
namespace config_key {
inline constexpr std::string_view kPosX = "Window.PosX";
inline constexpr std::string_view kPosY = "Window.PosY";
inline constexpr std::string_view kScreen = "Window.Screen";
inline constexpr std::string_view kFont = "Font";
inline constexpr std::string_view kFontSize = "Font.Size";
inline constexpr std::string_view kFontColor = "Font.Color";
inline constexpr std::string_view kFontStyle = "Font.Style";
inline constexpr std::string_view kFontCharset = "Font.Charset";
inline constexpr std::string_view kTransparency = "Transparency";
inline constexpr std::string_view kPinToDesktop = "PinToDesktop";
inline constexpr std::string_view kSnap = "Snap";
inline constexpr std::string_view kThrough = "Through";
// "0" shows the skin pixel for pixel on a high-density screen; anything else (or nothing) enlarged.
inline constexpr std::string_view kDoubleSize = "DoubleSize";
}  // namespace config_key

// What a skin window keeps of itself between runs. Read back, a value is present only
// when its key held text; an unreadable number takes the key's default.
struct TWindowConfig {
  std::optional<int> left, top;
  std::optional<std::string> screen;    // the name of the screen the position is on
  std::optional<std::string> fontFace;  // code page
  std::optional<int> fontSize;          // points
  std::optional<TColor> fontColor;
  std::optional<int> fontStyle;         // bold 1, italic 2, underline 4, strike-out 8
  std::optional<int> fontCharset;
  std::optional<int> transparency;      // 0-255
  bool pinToDesktop = false;
  bool snap = false;
  bool through = false;
};

inline constexpr int kDefaultFontSize = 12;
inline constexpr int kDefaultFontCharset = 128;

// Throws SkinValueError for a `Font.Color` it cannot read.
TWindowConfig ReadWindowConfig(const TSetting& store);
// Writes the position, font and opacity (the switches are written when they change).
void WriteWindowConfig(TSetting& store, const TWindowConfig& config);
void WriteSwitch(TSetting& store, std::string_view key, bool on);
// The `DoubleSize` switch, read before the skin is built: it decides the skin's scale.
bool ReadDoubleSize(const TSetting& store);

int FontStyleBits(const QFont& font);
void SetFontStyleBits(QFont& font, int bits);

}  // namespace tavolin
