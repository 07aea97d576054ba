/*
 * Translates colours to configuration text and back through one table, searched from the top in
 * both directions. Writing looks for the exact value, reading for the name; what the table lacks
 * is written as a hexadecimal number and read by ParseSkinInteger(). Since names and values are
 * unique in the table, a name that was written reads back as the same colour.
 */
#include "skin/color_names.h"

#include <array>
#include <cstdio>
#include <strings.h>

namespace tavolin {
namespace {

struct ColorName {
  std::string_view name;
  TColor value;
};

// The top bit keeps system colours apart from blue, green and red values, which end at 0xFFFFFF.
constexpr TColor kSystem = 0x80000000;

// The low byte is red: clRed is 0x0000FF and clBlue 0xFF0000. Keep names and values unique, since
// the first match wins. System index 25 has no entry, so that colour is written as "$80000019".
constexpr std::array kColorNames{
    ColorName{"clBlack", 0x000000},
    ColorName{"clMaroon", 0x000080},
    ColorName{"clGreen", 0x008000},
    ColorName{"clOlive", 0x008080},
    ColorName{"clNavy", 0x800000},
    ColorName{"clPurple", 0x800080},
    ColorName{"clTeal", 0x808000},
    ColorName{"clGray", 0x808080},
    ColorName{"clSilver", 0xC0C0C0},
    ColorName{"clRed", 0x0000FF},
    ColorName{"clLime", 0x00FF00},
    ColorName{"clYellow", 0x00FFFF},
    ColorName{"clBlue", 0xFF0000},
    ColorName{"clFuchsia", 0xFF00FF},
    ColorName{"clAqua", 0xFFFF00},
    ColorName{"clWhite", 0xFFFFFF},
    ColorName{"clMoneyGreen", 0xC0DCC0},
    ColorName{"clSkyBlue", 0xF0CAA6},
    ColorName{"clCream", 0xF0FBFF},
    ColorName{"clMedGray", 0xA4A0A0},
    ColorName{"clNone", 0x1FFFFFFF},
    ColorName{"clDefault", 0x20000000},
    ColorName{"clScrollBar", kSystem | 0},
    ColorName{"clBackground", kSystem | 1},
    ColorName{"clActiveCaption", kSystem | 2},
    ColorName{"clInactiveCaption", kSystem | 3},
    ColorName{"clMenu", kSystem | 4},
    ColorName{"clWindow", kSystem | 5},
    ColorName{"clWindowFrame", kSystem | 6},
    ColorName{"clMenuText", kSystem | 7},
    ColorName{"clWindowText", kSystem | 8},
    ColorName{"clCaptionText", kSystem | 9},
    ColorName{"clActiveBorder", kSystem | 10},
    ColorName{"clInactiveBorder", kSystem | 11},
    ColorName{"clAppWorkSpace", kSystem | 12},
    ColorName{"clHighlight", kSystem | 13},
    ColorName{"clHighlightText", kSystem | 14},
    ColorName{"clBtnFace", kSystem | 15},
    ColorName{"clBtnShadow", kSystem | 16},
    ColorName{"clGrayText", kSystem | 17},
    ColorName{"clBtnText", kSystem | 18},
    ColorName{"clInactiveCaptionText", kSystem | 19},
    ColorName{"clBtnHighlight", kSystem | 20},
    ColorName{"cl3DDkShadow", kSystem | 21},
    ColorName{"cl3DLight", kSystem | 22},
    ColorName{"clInfoText", kSystem | 23},
    ColorName{"clInfoBk", kSystem | 24},
    ColorName{"clHotLight", kSystem | 26},
    ColorName{"clGradientActiveCaption", kSystem | 27},
    ColorName{"clGradientInactiveCaption", kSystem | 28},
    ColorName{"clMenuHighlight", kSystem | 29},
    ColorName{"clMenuBar", kSystem | 30},
};

bool SameName(std::string_view a, std::string_view b) {
  // The views need not end in a null character, so equal sizes must be established before the
  // comparison; this also stops "clBtn" from matching a longer name.
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

std::string ColorToConfigText(TColor colour) {
  for (const ColorName& entry : kColorNames) {
    if (entry.value == colour) return std::string(entry.name);
  }
  // Holds "$", eight digits and the terminating null: 0x123456 gives "$00123456".
  char text[10];
  std::snprintf(text, sizeof text, "$%08X", colour);
  return text;
}

std::optional<TColor> ConfigTextToColor(std::string_view text) {
  for (const ColorName& entry : kColorNames) {
    if (SameName(entry.name, text)) return entry.value;
  }
  try {
    return static_cast<TColor>(ParseSkinInteger(text));
  } catch (const SkinValueError&) {
    return std::nullopt;
  }
}

}  // namespace tavolin
