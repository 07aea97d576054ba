/*
 * Formats integers with a separator between groups of three digits, and looks up the user's
 * separator.
 */
#include "platform/system_info/number_grouping.h"

#include <QLocale>

namespace tavolin::systeminfo {

std::string groupThousands(std::uint64_t value, std::string_view separator) {
  std::string digits = std::to_string(value);
  std::string text;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // Counts the digits still to come: 1234567 breaks before 2 (six left) and 5 (three left).
    if (i > 0 && (digits.size() - i) % 3 == 0) text += separator;
    text += digits[i];
  }
  return text;
}

std::string userThousandsSeparator() {
  QString separator = QLocale::system().groupSeparator();
  return separator.isEmpty() ? std::string(",") : separator.toStdString();
}

}  // namespace tavolin::systeminfo
