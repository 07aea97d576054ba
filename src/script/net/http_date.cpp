/*
 * Converts between HTTP date texts and the engine's day counts, with datetime::DateParts as the
 * step between. Reading matches no whole format: the text is cut into words, and each word goes to
 * a field that is still open and that it fits, which lets one loop cope with different orders of
 * day, month and year. Writing uses a single layout with English names from the tables.
 */
#include "script/net/http_date.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <vector>

#include "script/stdlib/date_time.h"

namespace scrivel::net {
namespace {

constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<const char*, 7> kWeekdays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// Compares three letters only, so "November" gives 11 as "Nov" does; 0 means the word is no month.
int monthNumber(std::string_view word) {
  if (word.size() < 3) return 0;
  for (std::size_t i = 0; i < kMonths.size(); ++i) {
    bool same = true;
    for (std::size_t k = 0; k < 3; ++k) same = same && std::tolower(static_cast<unsigned char>(word[k])) == std::tolower(static_cast<unsigned char>(kMonths[i][k]));
    if (same) return static_cast<int>(i) + 1;
  }
  return 0;
}

// Splits at blanks, commas and "-" (time fields keep their colons).
std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == ',' || text[i] == '-' || text[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != ',' && text[i] != '-' && text[i] != '\t') ++i;
    if (i > start) out.push_back(text.substr(start, i - start));
  }
  return out;
}

bool isNumber(std::string_view w) {
  if (w.empty()) return false;
  for (char c : w) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// Expects a word that has passed isNumber, since it does not check the characters itself.
int number(std::string_view w) {
  int n = 0;
  for (char c : w) n = n * 10 + (c - '0');
  return n;
}

bool readTime(std::string_view w, datetime::DateParts& parts) {
  return std::sscanf(std::string(w).c_str(), "%d:%d:%d", &parts.hour, &parts.minute, &parts.second) == 3;
}

}  // namespace

std::optional<double> ParseHttpDate(std::string_view text) {
  datetime::DateParts parts;
  bool day = false, month = false, year = false, time = false;
  // In "Sunday, 06-Nov-94 08:49:37 GMT" the word "Sunday" fits nothing and is skipped, 06 becomes
  // the day, Nov the month, 94 the year 1994, and the word with colons the time. The zone word is
  // skipped as well, so the time is taken as UTC whatever it says.
  for (std::string_view w : words(text)) {
    if (!time && w.find(':') != std::string_view::npos) {
      time = readTime(w, parts);
    } else if (!month && monthNumber(w) > 0 && !isNumber(w)) {
      parts.month = monthNumber(w);
      month = true;
    } else if (isNumber(w) && !day && w.size() <= 2 && !(month && year)) {
      parts.day = number(w);
      day = true;
    } else if (isNumber(w) && !year) {
      const int y = number(w);
      // Two-digit years of the RFC 850 form: 70-99 are the 1900s.
      parts.year = w.size() <= 2 ? (y >= 70 ? 1900 + y : 2000 + y) : y;
      year = true;
    }
  }
  // The time is not required: a text with day, month and year alone is still accepted.
  if (!day || !month || !year) return std::nullopt;
  parts.millisecond = 0;
  return datetime::encode(parts);
}

std::string FormatHttpDate(double utcDays) {
  const datetime::DateParts p = datetime::decode(utcDays);
  char buffer[64];
  // The modulo keeps the index within the seven names, a weekday of 7 falling on Sunday.
  std::snprintf(buffer, sizeof buffer, "%s, %02d %s %04d %02d:%02d:%02d GMT", kWeekdays[static_cast<std::size_t>(p.weekday % 7)],
                p.day, kMonths[static_cast<std::size_t>(p.month - 1)], p.year, p.hour, p.minute, p.second);
  return buffer;
}

}  // namespace scrivel::net
