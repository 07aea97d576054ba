/*
 * Turns one line of directory output into a TFtpEntry and matches names against wildcard masks.
 * Parse strips the line ending, cuts the line into words and offers them to parseUnix, then to
 * parseDos; both write to the entry only after their last check that can fail, so the second
 * starts from an untouched one. Words keep their end offsets, which lets the file name be taken
 * from the raw line with its blanks. Nothing is remembered between calls; the caller supplies the
 * current local time.
 */
#include "script/net/ftp_listing.h"

#include <cctype>
#include <charconv>
#include <vector>

#include "script/stdlib/date_time.h"

namespace scrivel::net {
namespace {

struct TWord {
  // A view into the line given to words(), so that line must outlive it.
  std::string_view text;
  std::size_t end;  // position after it in the line
};

std::vector<TWord> words(std::string_view line) {
  std::vector<TWord> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) out.push_back({line.substr(start, i - start), i});
  }
  return out;
}

// ok is true only if the whole of s is one number that fits 64 bits; for "12a" it is false
// although 12 is returned.
std::int64_t number(std::string_view s, bool& ok) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  ok = !s.empty() && error == std::errc() && end == s.data() + s.size();
  return value;
}

// 1 to 12 for a three-letter English month in any letter case, 0 for anything else, so the result
// doubles as a test.
int month(std::string_view word) {
  static const char* const names[] = {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
  if (word.size() != 3) return 0;
  for (int i = 0; i < 12; ++i) {
    bool same = true;
    for (int k = 0; k < 3; ++k) same = same && std::tolower(static_cast<unsigned char>(word[k])) == names[i][k];
    if (same) return i + 1;
  }
  return 0;
}

std::int32_t permissionBits(std::string_view perms) {
  // Octal digits written as decimal numbers, so that the sum reads like a mode: rw-r--r-- gives
  // 400 + 200 + 40 + 4 = 644.
  static const int weights[] = {400, 200, 100, 40, 20, 10, 4, 2, 1};
  std::int32_t bits = 0;
  for (std::size_t i = 0; i < 9 && i + 1 < perms.size(); ++i) {
    const char c = perms[i + 1];
    // Small s and t include the execute permission and count like x; the capitals mean it is off
    // and add nothing.
    if (c != '-' && c != 'S' && c != 'T') bits += weights[i];
  }
  return bits;
}

// The rest of the line after a word, blanks inside the name kept.
std::string restAfter(std::string_view line, const TWord& word) {
  std::size_t i = word.end;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  return std::string(line.substr(i));
}

bool parseUnix(std::string_view line, const std::vector<TWord>& w, double now, TFtpEntry& entry) {
  // Eight words are the shortest form: permissions, links, owner, size, month, day, time, name.
  if (w.size() < 8 || w[0].text.size() < 10 || std::string_view("dl-bcps").find(w[0].text[0]) == std::string_view::npos) return false;
  bool ok = false;
  // Some servers leave out the group: find the size as the number before the month.
  std::size_t m = 4;
  while (m < w.size() && !month(w[m].text)) ++m;
  if (m >= w.size() || m + 2 >= w.size()) return false;
  // Counted from 0, the month is word 5 with a group and word 4 without. Starting the search at 4
  // keeps a group called "may" from being taken for the month.
  entry.size = number(w[m - 1].text, ok);
  if (!ok) entry.size = 0;
  const char kind = w[0].text[0];
  entry.fileType = kind == 'd' ? "d" : kind == 'l' ? "l" : kind == '-' ? "-" : "";
  entry.attribute = permissionBits(w[0].text);
  datetime::DateParts parts = datetime::decode(now);
  const int thisYear = parts.year;
  parts.month = month(w[m].text);
  parts.day = static_cast<int>(number(w[m + 1].text, ok));
  const std::string_view when = w[m + 2].text;
  parts.second = parts.millisecond = 0;
  // A time stands in place of the year: on 10 March 2024 "Dec 24 18:05" first becomes 24 December
  // 2024, lies ahead and moves to 2023. A file stamped up to one day ahead keeps this year.
  if (const std::size_t colon = when.find(':'); colon != std::string_view::npos) {
    parts.hour = static_cast<int>(number(when.substr(0, colon), ok));
    parts.minute = static_cast<int>(number(when.substr(colon + 1), ok));
    // A date without a year lies within the last twelve months.
    if (const auto guess = datetime::encode(parts); guess && *guess > now + 1) parts.year = thisYear - 1;
  } else {
    parts.year = static_cast<int>(number(when, ok));
    parts.hour = parts.minute = 0;
  }
  entry.modified = datetime::encodeOr(parts, now);
  entry.name = restAfter(line, w[m + 2]);
  // Links are listed as "name -> target"; without an arrow find gives npos and the whole name
  // stays.
  if (entry.fileType == "l") entry.name = entry.name.substr(0, entry.name.find(" -> "));
  return true;
}

bool parseDos(std::string_view line, const std::vector<TWord>& w, double now, TFtpEntry& entry) {
  // The eight characters required here make date[2] and date[5] valid indexes.
  if (w.size() < 4 || w[0].text.size() < 8 || !std::isdigit(static_cast<unsigned char>(w[0].text[0]))) return false;
  const std::string_view date = w[0].text;
  const char sep = date[2];
  if ((sep != '-' && sep != '/') || date[5] != sep) return false;
  bool ok = false;
  datetime::DateParts parts;
  parts.month = static_cast<int>(number(date.substr(0, 2), ok));
  parts.day = static_cast<int>(number(date.substr(3, 2), ok));
  int year = static_cast<int>(number(date.substr(6), ok));
  // Two-digit years turn at 70: 69 is 2069, 70 is 1970.
  parts.year = year < 100 ? (year < 70 ? 2000 + year : 1900 + year) : year;
  const std::string_view time = w[1].text;
  const std::size_t colon = time.find(':');
  if (colon == std::string_view::npos) return false;
  // Modulo 12 turns hour 12 into 0 before the afternoon adds 12: 12:05AM is 0:05, 12:05PM is
  // 12:05, 01:30PM is 13:30.
  parts.hour = static_cast<int>(number(time.substr(0, colon), ok)) % 12;
  parts.minute = static_cast<int>(number(time.substr(colon + 1, 2), ok));
  if (time.size() >= 2 && std::toupper(static_cast<unsigned char>(time[time.size() - 2])) == 'P') parts.hour += 12;
  parts.second = parts.millisecond = 0;
  entry.modified = datetime::encodeOr(parts, now);
  if (w[2].text == "<DIR>") {
    entry.fileType = "d";
  } else {
    entry.fileType = "-";
    entry.size = number(w[2].text, ok);
    if (!ok) entry.size = 0;
  }
  entry.name = restAfter(line, w[2]);
  return true;
}

}  // namespace

std::optional<TFtpEntry> TFtpEntry::Parse(std::string_view line, double nowLocal) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  const std::vector<TWord> w = words(line);
  if (w.empty() || (w.size() == 2 && w[0].text == "total")) return std::nullopt;
  TFtpEntry entry;
  entry.line = std::string(line);
  entry.modified = nowLocal;
  if (w.size() == 1) {
    entry.name = std::string(w[0].text);
    entry.fileType = "-";
    return entry;
  }
  // A line in neither form is still returned, with only line and modified set.
  if (parseUnix(line, w, nowLocal, entry) || parseDos(line, w, nowLocal, entry)) return entry;
  return entry;
}

std::optional<TFtpEntry> TFtpEntry::ParseName(std::string_view line, double nowLocal) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  if (line.empty()) return std::nullopt;
  TFtpEntry entry;
  entry.line = entry.name = std::string(line);
  entry.fileType = "-";
  entry.modified = nowLocal;
  return entry;
}

bool MatchesMask(std::string_view name, std::string_view mask) {
  // Iterative wildcard match with one backtrack point.
  std::size_t n = 0, m = 0, star = std::string_view::npos, resume = 0;
  auto same = [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); };
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || (mask[m] != '*' && same(mask[m], name[n])))) {
      ++n;
      ++m;
    } else if (m < mask.size() && mask[m] == '*') {
      star = m++;
      resume = n;
    } else if (star != std::string_view::npos) {
      // Lets the last star take one more character and retries behind it: "*.txt" on "a.b.txt"
      // fails at "b", then goes on until the star covers "a.b".
      m = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  // The whole name has to match, so "*.*" finds no name without a dot.
  return m == mask.size();
}

}  // namespace scrivel::net
