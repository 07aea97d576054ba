/*
 * Turns a day count into text by walking a pattern from left to right. The count is split into
 * date and time parts once; the walk then groups equal letters into runs, and a run's letter and
 * length choose the part and its width. Specifiers such as "c" and "t" expand into locale formats
 * by running the same walk one level deeper, adding to the same output. The last specifier seen is
 * carried along, since it decides whether "m" means month or minute.
 */
#include "script/stdlib/date_format.h"

#include "script/stdlib/date_time.h"
#include "script/stdlib/locale_conventions.h"

#include <cctype>
#include <cmath>

namespace scrivel::datetime {
namespace {

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Expects `word` in lower case, as only the text is folded, and `pos` no greater than text.size(),
// as the unsigned subtraction would wrap otherwise.
bool startsWithNoCase(std::string_view text, std::size_t pos, std::string_view word) {
  if (text.size() - pos < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (lower(text[pos + i]) != word[i]) return false;
  return true;
}

// Pads but does not cut: 7 at width 2 gives "07", 123 at width 2 stays "123".
std::string number(int value, int width) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
  return digits;
}

// Meant for one write() per object: out_ and lastToken_ are not reset between calls.
class DateWriter {
 public:
  explicit DateWriter(double days)
      : parts_(decode(days)), midnight_(parts_.hour == 0 && parts_.minute == 0 && parts_.second == 0 &&
                                       parts_.millisecond == 0) {}

  std::string write(std::string_view pattern) {
    append(pattern.empty() ? "c" : pattern, 0);
    return out_;
  }

 private:
  // An am/pm marker before the next hour specifier selects the 12-hour clock.
  static bool twelveHourAhead(std::string_view p, std::size_t pos) {
    for (; pos < p.size(); ++pos) {
      // Stopping here ties a marker to the nearest hour before it: in "hh hh am/pm" the first hour
      // stays 24-hour and the second becomes 12-hour.
      if (lower(p[pos]) == 'h') return false;
      if (startsWithNoCase(p, pos, "am/pm") || startsWithNoCase(p, pos, "a/p") ||
          startsWithNoCase(p, pos, "ampm"))
        return true;
    }
    return false;
  }

  void append(std::string_view p, int depth) {
    const auto& loc = locale::conventions();
    std::size_t i = 0;
    while (i < p.size()) {
      const char c = p[i];
      const char l = lower(c);
      // Runs ignore letter case, so "Mm" is one run of two.
      std::size_t count = 1;
      while (i + count < p.size() && lower(p[i + count]) == l) ++count;
      switch (l) {
        case '"':
        case '\'': {
          // Quoted text is copied as is up to the same quote character or, without one, to the end
          // of the pattern. It leaves lastToken_ alone.
          const std::size_t close = p.find(c, i + 1);
          const std::size_t stop = close == std::string_view::npos ? p.size() : close;
          out_ += p.substr(i + 1, stop - i - 1);
          i = stop == p.size() ? stop : stop + 1;
          continue;
        }
        case 'y':
          out_ += count <= 2 ? number(parts_.year % 100, 2) : number(parts_.year, 4);
          break;
        case 'm':
          // In "hh:mm mm" the first run gives minutes and the second the month, because the first
          // replaces the 'h' in lastToken_. Separators and literal text do not break the link.
          if (lastToken_ == 'h') {
            out_ += number(parts_.minute, count >= 2 ? 2 : 1);
          } else if (count <= 2) {
            out_ += number(parts_.month, static_cast<int>(count));
          } else {
            out_ += (count == 3 ? loc.shortMonthNames : loc.longMonthNames)[parts_.month - 1];
          }
          break;
        case 'd':
          if (count <= 2) out_ += number(parts_.day, static_cast<int>(count));
          else if (count == 3) out_ += loc.shortDayNames[parts_.weekday];
          else if (count == 4) out_ += loc.longDayNames[parts_.weekday];
          else if (depth == 0) append(count == 5 ? loc.shortDateFormat : loc.longDateFormat, depth + 1);
          break;
        case 'h': {
          int hour = parts_.hour;
          // Hours 0 and 12 both show as 12, and 15 shows as 3.
          if (twelveHourAhead(p, i + count)) hour = hour % 12 == 0 ? 12 : hour % 12;
          out_ += number(hour, count >= 2 ? 2 : 1);
          break;
        }
        case 'n':
          out_ += number(parts_.minute, count >= 2 ? 2 : 1);
          break;
        case 's':
          out_ += number(parts_.second, count >= 2 ? 2 : 1);
          break;
        case 'z':
          // A value of 5 is "5" for "z" or "zz" and "005" for "zzz".
          out_ += number(parts_.millisecond, count >= 3 ? 3 : 1);
          break;
        case 't':
          // Locale formats expand one level only: inside one, "t", "c" and five or more d's write
          // nothing, so a format that names itself cannot recurse forever.
          if (depth == 0) append(count == 1 ? loc.shortTimeFormat : loc.longTimeFormat, depth + 1);
          break;
        case 'c':
          if (depth == 0) {
            append(loc.shortDateFormat, depth + 1);
            // A moment at exactly midnight shows its date alone.
            if (!midnight_) {
              out_ += " ";
              append(loc.longTimeFormat, depth + 1);
            }
          }
          break;
        case 'a':
          count = appendMarker(p, i);
          break;
        case '/':
          out_ += loc.dateSeparator;
          // Takes one character of the run, so "//" writes two separators.
          count = 1;
          break;
        case ':':
          out_ += loc.timeSeparator;
          count = 1;
          break;
        default:
          out_.push_back(c);
          i += 1;
          continue;
      }
      if (l != 'a' && l != '/' && l != ':') lastToken_ = l;
      i += count;
    }
  }

  // The am/pm markers keep the letter case written in the pattern; a lone "a" is text.
  std::size_t appendMarker(std::string_view p, std::size_t i) {
    const bool pm = parts_.hour >= 12;
    if (startsWithNoCase(p, i, "am/pm")) {
      // Offset 3 skips "am/", so at 15:00 the pattern "AM/PM" writes "PM".
      out_ += p.substr(pm ? i + 3 : i, 2);
      return 5;
    }
    if (startsWithNoCase(p, i, "a/p")) {
      out_ += p.substr(pm ? i + 2 : i, 1);
      return 3;
    }
    if (startsWithNoCase(p, i, "ampm")) {
      const auto& loc = locale::conventions();
      out_ += pm ? loc.pmText : loc.amText;
      return 4;
    }
    out_.push_back(p[i]);
    return 1;
  }

  // Declared before midnight_, whose initialiser reads it; members are initialised in declaration
  // order.
  DateParts parts_;
  bool midnight_;
  char lastToken_ = 0;
  std::string out_;
};

}  // namespace

std::string formatDateTime(std::string_view pattern, double days) { return DateWriter(days).write(pattern); }

}  // namespace scrivel::datetime
