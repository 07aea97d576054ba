#pragma once
// The one locale the library formats and parses with: the Japanese conventions, whatever
// the user's own locale settings are, so that a script prints the same on every machine.
// Texts are in the process code page. The number separators are fixed in float_text.h.

#include <array>
#include <string>

namespace scrivel::locale {

struct Conventions {
  std::string dateSeparator;
  std::string timeSeparator;
  // Date-format patterns (the `format` pattern language of Date).
  std::string shortDateFormat;
  std::string longDateFormat;
  std::string shortTimeFormat;
  std::string longTimeFormat;
  std::string amText;
  std::string pmText;
  std::array<std::string, 7> shortDayNames;  // Sunday first
  std::array<std::string, 7> longDayNames;
  std::array<std::string, 12> shortMonthNames;
  std::array<std::string, 12> longMonthNames;
  std::string currencySymbol;
  int currencyDecimals;
};

// The conventions in the current code page.
const Conventions& conventions();

}  // namespace scrivel::locale
