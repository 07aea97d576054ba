/*
 * Moves a window's settings between the key/value store and TWindowConfig, and packs font styles
 * into bits. Reading keeps a missing key distinct from an unreadable number, and writing skips
 * most absent values, so their stored text survives. Nothing here saves the store to disk.
 */
#include "skin/window_configuration.h"

#include "script/core/code_page.h"
#include "skin/color_names.h"

namespace tavolin {
namespace {

std::optional<std::string> Text(const TSetting& store, std::string_view key) {
  std::string text = store.ReadValue(key);
  if (text.empty()) return std::nullopt;
  return text;
}

// Has three outcomes: nothing for a missing or empty value, `fallback` for text that is not a
// number, otherwise the number. An unreadable `Font.Size` thus becomes 12, while a missing one
// stays absent.
std::optional<int> Number(const TSetting& store, std::string_view key, int fallback) {
  const std::optional<std::string> text = Text(store, key);
  if (!text) return std::nullopt;
  try {
    return ParseSkinInteger(*text);
  } catch (const SkinValueError&) {
    return fallback;
  }
}

void WriteNumber(TSetting& store, std::string_view key, const std::optional<int>& value) {
  if (value) store.WriteValue(key, std::to_string(*value));
}

}  // namespace

TWindowConfig ReadWindowConfig(const TSetting& store) {
  using namespace config_key;
  TWindowConfig config;
  config.left = Number(store, kPosX, 0);
  config.top = Number(store, kPosY, 0);
  config.screen = Text(store, kScreen);
  config.fontFace = Text(store, kFont);
  config.fontSize = Number(store, kFontSize, kDefaultFontSize);
  // Unlike the numbers, an unreadable colour stops the read. The error carries the file and line,
  // and the code-page text is converted to UTF-8 for the message.
  if (const std::optional<std::string> colour = Text(store, kFontColor)) {
    config.fontColor = ConfigTextToColor(*colour);
    if (!config.fontColor) {
      throw StoreValueError(store.FileName(), store.LineOfValue(kFontColor),
                            std::string(kFontColor) + " '" + scrivel::codepage::toUtf8(*colour) + "' is not a colour");
    }
  }
  config.fontStyle = Number(store, kFontStyle, 0);
  config.fontCharset = Number(store, kFontCharset, kDefaultFontCharset);
  config.transparency = Number(store, kTransparency, 255);
  // Keeps the low byte, so 300 becomes 44 and -1 becomes 255.
  if (config.transparency) *config.transparency &= 0xFF;
  // Only the exact text "1" turns these switches on; a missing key means off.
  config.pinToDesktop = store.ReadValue(kPinToDesktop) == "1";
  config.snap = store.ReadValue(kSnap) == "1";
  config.through = store.ReadValue(kThrough) == "1";
  return config;
}

void WriteWindowConfig(TSetting& store, const TWindowConfig& config) {
  using namespace config_key;
  WriteNumber(store, kPosX, config.left);
  WriteNumber(store, kPosY, config.top);
  // A screen without a name leaves none, rather than the name of an earlier one.
  if (config.screen) store.WriteValue(kScreen, *config.screen);
  else store.DeleteValue(kScreen);
  if (config.fontFace) store.WriteValue(kFont, *config.fontFace);
  WriteNumber(store, kFontSize, config.fontSize);
  if (config.fontColor) store.WriteValue(kFontColor, ColorToConfigText(*config.fontColor));
  WriteNumber(store, kFontStyle, config.fontStyle);
  WriteNumber(store, kFontCharset, config.fontCharset);
  WriteNumber(store, kTransparency, config.transparency);
}

void WriteSwitch(TSetting& store, std::string_view key, bool on) { store.WriteValue(key, on ? "1" : "0"); }

// The default is the reverse of the other switches: a missing key counts as on.
bool ReadDoubleSize(const TSetting& store) { return store.ReadValue(config_key::kDoubleSize) != "0"; }

// Bold with underline gives 1 + 4 = 5. Qt reports any weight above Medium as bold, so the exact
// weight is not kept.
int FontStyleBits(const QFont& font) {
  return (font.bold() ? 1 : 0) | (font.italic() ? 2 : 0) | (font.underline() ? 4 : 0) | (font.strikeOut() ? 8 : 0);
}

// Clears each style whose bit is absent, and ignores bits above 8.
void SetFontStyleBits(QFont& font, int bits) {
  font.setBold((bits & 1) != 0);
  font.setItalic((bits & 2) != 0);
  font.setUnderline((bits & 4) != 0);
  font.setStrikeOut((bits & 8) != 0);
}

}  // namespace tavolin
