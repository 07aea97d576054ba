#include "script/stdlib/locale_conventions.h"

#include "script/core/code_page.h"

#include <optional>

namespace scrivel::locale {
namespace {

// Written in UTF-8 here; converted once per code page.
Conventions japaneseUtf8() {
  Conventions c;
  c.dateSeparator = "/";
  c.timeSeparator = ":";
  c.shortDateFormat = "yyyy/mm/dd";
  c.longDateFormat = "yyyy'年'm'月'd'日'";
  c.shortTimeFormat = "h:nn";
  c.longTimeFormat = "h:nn:ss";
  c.amText = "午前";
  c.pmText = "午後";
  c.shortDayNames = {"日", "月", "火", "水", "木", "金", "土"};
  c.longDayNames = {"日曜日", "月曜日", "火曜日", "水曜日", "木曜日", "金曜日", "土曜日"};
  for (int m = 0; m < 12; ++m) {
    c.shortMonthNames[m] = std::to_string(m + 1);
    c.longMonthNames[m] = std::to_string(m + 1) + "月";
  }
  // The yen sign: U+00A5 in UTF-8; cp932 has it at the backslash position.
  c.currencySymbol = "\xC2\xA5";
  c.currencyDecimals = 0;
  return c;
}

// Converts the texts to the current code page.
Conventions inCurrentCodePage(Conventions c) {
  auto convert = [](std::string& text) { text = codepage::fromUtf8(text); };
  for (std::string* text : {&c.longDateFormat, &c.amText, &c.pmText}) convert(*text);
  for (auto& name : c.shortDayNames) convert(name);
  for (auto& name : c.longDayNames) convert(name);
  for (auto& name : c.longMonthNames) convert(name);
  if (codepage::current() == CodePage::Cp932) c.currencySymbol = "\\";
  return c;
}

}  // namespace

const Conventions& conventions() {
  static std::optional<Conventions> built[2];
  auto& slot = built[codepage::current() == CodePage::Utf8 ? 1 : 0];
  if (!slot) slot = inCurrentCodePage(japaneseUtf8());
  return *slot;
}

}  // namespace scrivel::locale
