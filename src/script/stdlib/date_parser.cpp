/*
 * Turns a date text into a day count in two attempts. The strict one scans numbers joined by
 * slashes and colons and gives up at the first thing that does not fit. When it yields nothing,
 * the tolerant one splits the text into parts and reads them by position, falling back on the
 * caller's `now` where a part is unusable. Range checks are left to the encode functions of
 * date_time.h, so the scanning code here only collects integers.
 */
#include "script/stdlib/date_parser.h"

#include <array>
#include <cctype>
#include <string>
#include <vector>

namespace scrivel::datetime {
namespace {

// The cast matters: isspace is undefined for a negative char, which a non-ASCII byte can be.
bool isBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// A decimal number of at most nine digits; nothing when the whole text is not one.
std::optional<int> decimal(std::string_view text) {
  // Nine digits keep the sum below within an int; ten could overflow it.
  if (text.empty() || text.size() > 9) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (!isDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

class LocaleScanner {
 public:
  explicit LocaleScanner(std::string_view text) : text_(text) {}

  // numbers -> number { separator number }; returns the numbers and their digit counts.
  bool numbers(char separator, std::vector<int>& values, std::vector<int>& widths) {
    // A separator must be followed by another run of digits, so "2024/1/" fails at its empty last
    // run. On failure the position and both vectors keep what was read so far, and the callers
    // give up at that point.
    do {
      const std::size_t start = pos_;
      while (pos_ < text_.size() && isDigit(text_[pos_])) ++pos_;
      if (pos_ == start || pos_ - start > 9) return false;
      values.push_back(*decimal(text_.substr(start, pos_ - start)));
      widths.push_back(static_cast<int>(pos_ - start));
    } while (accept(separator));
    return true;
  }

  bool accept(char c) {
    if (pos_ < text_.size() && text_[pos_] == c) return ++pos_, true;
    return false;
  }
  void skipBlanks() {
    while (pos_ < text_.size() && isBlank(text_[pos_])) ++pos_;
  }
  bool atEnd() const { return pos_ >= text_.size(); }
  // Looks ahead without moving, and only as far as the next blank: in "10:30 1/2" the slash is not
  // seen, so the text is tried as a time.
  bool nextHas(char c) const {
    for (std::size_t i = pos_; i < text_.size() && !isBlank(text_[i]); ++i)
      if (text_[i] == c) return true;
    return false;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

// Two-digit years fall in the century window that ends fifty years after this year.
int fullYear(int year, int digits, int currentYear) {
  if (digits > 2) return year;
  // With 2024 as the current year, base is 1974: 74 becomes 1974 and stays, while 73 becomes 1973,
  // lies below base and moves on to 2073.
  const int base = currentYear - 50;
  year += base / 100 * 100;
  if (year < base) year += 100;
  return year;
}

std::optional<double> localeDate(LocaleScanner& scan, const DateParts& now) {
  std::vector<int> v, w;
  if (!scan.numbers('/', v, w) || v.size() < 2 || v.size() > 3) return std::nullopt;
  // Two numbers are month and day of the current year; three start with the year.
  if (v.size() == 2) return encodeDate(now.year, v[0], v[1]);
  return encodeDate(fullYear(v[0], w[0], now.year), v[1], v[2]);
}

std::optional<double> localeTime(LocaleScanner& scan) {
  std::vector<int> v, w;
  if (!scan.numbers(':', v, w) || v.size() < 2 || v.size() > 3) return std::nullopt;
  int millisecond = 0;
  if (v.size() == 3 && scan.accept('.')) {
    std::vector<int> ms, msWidth;
    // The digits are a plain count, not a decimal fraction: ".5" means 5 milliseconds, and
    // encodeTime refuses anything above 999.
    if (!scan.numbers('\0', ms, msWidth)) return std::nullopt;
    millisecond = ms[0];
  }
  return encodeTime(v[0], v[1], v.size() == 3 ? v[2] : 0, millisecond);
}

int monthFromName(std::string_view name) {
  static constexpr std::array<std::string_view, 12> kShort = {"jan", "feb", "mar", "apr", "may", "jun",
                                                               "jul", "aug", "sep", "oct", "nov", "dec"};
  static constexpr std::array<std::string_view, 12> kLong = {
      "january", "february", "march",     "april",   "may",      "june",
      "july",    "august",   "september", "october", "november", "december"};
  std::string lowered;
  for (char c : name) lowered.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  for (const auto* names : {&kShort, &kLong})
    for (std::size_t m = 0; m < names->size(); ++m)
      if (lowered == (*names)[m]) return static_cast<int>(m) + 1;
  // An unknown name counts as January. Only whole names match, so "janu" ends here too.
  return 1;
}

std::vector<std::string_view> splitPositional(std::string_view text) {
  std::vector<std::string_view> parts;
  auto isSeparator = [](char c) { return c == ',' || c == ':' || isBlank(c); };
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    // A run of separators counts as one, so "5, 2024" gives two parts. A leading separator gives
    // an empty first part, a trailing one adds nothing, and an empty text gives a single empty
    // part.
    if (i == text.size() || isSeparator(text[i])) {
      parts.push_back(text.substr(start, i - start));
      while (i < text.size() && isSeparator(text[i])) ++i;
      start = i;
      if (i == text.size()) break;
    }
  }
  return parts;
}

double parsePositional(std::string_view text, const DateParts& now) {
  const std::vector<std::string_view> parts = splitPositional(text);
  DateParts p = now;
  // Reading order: year, month name, day, hours, minutes, seconds, milliseconds.
  struct Field { std::size_t part; Component component; };
  static constexpr Field kOrder[] = {{2, Component::Year},    {0, Component::Month},
                                     {1, Component::Day},     {3, Component::Hours},
                                     {4, Component::Minutes}, {5, Component::Seconds},
                                     {6, Component::Milliseconds}};
  for (const Field& field : kOrder) {
    // The year, third in the text, is tested first, so a text of fewer than three parts stops here
    // at once and leaves `p` equal to `now`.
    if (field.part >= parts.size()) break;
    if (field.component == Component::Month) {
      p.month = monthFromName(parts[field.part]);
    } else if (auto value = decimal(parts[field.part])) {
      // A part that is not a number is skipped without shifting the later ones.
      setComponent(p, field.component, *value);
    }
  }
  // An impossible date such as February 30 gives `now`; a good date with a bad time gives its
  // midnight.
  return encodeOr(p, encode(now).value_or(0));
}

}  // namespace

std::optional<double> parseLocaleDateTime(std::string_view text, const DateParts& now) {
  LocaleScanner scan(trimmed(text));
  // Day zero stands in when there is no date, so a time alone becomes just its fraction.
  std::optional<double> date = 0.0;
  if (scan.nextHas('/')) {
    date = localeDate(scan, now);
    if (!date) return std::nullopt;
    scan.skipBlanks();
    if (scan.atEnd()) return date;
  }
  const auto time = localeTime(scan);
  scan.skipBlanks();
  // Leftover text rejects the whole form, which lets parseDateText try the positional one.
  if (!time || !scan.atEnd()) return std::nullopt;
  return *date + *time;
}

double parseDateText(std::string_view text, const DateParts& now) {
  text = trimmed(text);
  if (auto days = parseLocaleDateTime(text, now)) return *days;
  return parsePositional(text, now);
}

}  // namespace scrivel::datetime
