/*
 * Converts between three views of an instant: a fractional day count, milliseconds since 1970 and
 * calendar fields. Decoding goes through whole milliseconds and integer division, so
 * floating-point error in the day fraction does not reach the fields. Encoding checks the ranges
 * first and then adds a whole day number and a fraction of a day. The local zone enters only as an
 * offset added to or subtracted from a day count; the calendar code knows nothing of it.
 */
#include "script/stdlib/date_time.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace scrivel::datetime {
namespace {

constexpr std::int64_t kMsPerDay = 86400000;

bool isLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// `month` must be 1 to 12, as it indexes the table; encodeDate checks it before calling.
int daysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date (month 1-12).
std::int64_t daysFromCivil(std::int64_t y, int m, int d) {
  // Years are counted from March here, which puts the leap day last: January and February belong
  // to the year before.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  // Counting March as month 0, this gives the days before the month, then adds the day. January 1
  // is month 10: (153 * 10 + 2) / 5 = 306.
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era is 400 years or 146097 days; 719468 moves day zero to 1970-01-01.
  return era * 146097 + doe - 719468;
}

void civilFromDays(std::int64_t z, DateParts& parts) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  // The corrections take out leap days before dividing by 365. On the last day of an era, 146096,
  // they give 145999 / 365 = 399; without the final term it would be 146000 / 365 = 400, a year
  // too far.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  parts.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  parts.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  parts.year = static_cast<int>(yoe + era * 400 + (parts.month <= 2));
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  // Integer division truncates toward zero, so a negative inexact quotient needs one less. One
  // millisecond before 1970 must fall on day -1, leaving 86399999 for the time of day.
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

}  // namespace

double daysFromMilliseconds(double ms) { return ms / kMillisecondsPerDay + kUnixEpochDays; }

double millisecondsFromDays(double days) {
  return std::nearbyint((days - kUnixEpochDays) * kMillisecondsPerDay);
}

DateParts decode(double days) {
  DateParts parts;
  const double msDouble = millisecondsFromDays(days);
  // Casting a NaN, an infinity or a huge value to int64 would be undefined, so these give the
  // default parts, 1899-12-30 at midnight.
  if (!std::isfinite(msDouble) || std::fabs(msDouble) > 1e17) return parts;
  const auto ms = static_cast<std::int64_t>(msDouble);
  const std::int64_t unixDay = floorDiv(ms, kMsPerDay);
  std::int64_t rest = ms - unixDay * kMsPerDay;
  civilFromDays(unixDay, parts);
  // The second modulo keeps days before 1970 in range: day -25569 gives -1 first, then 6, a
  // Saturday.
  parts.weekday = static_cast<int>(((unixDay + 4) % 7 + 7) % 7);  // 1970-01-01 was a Thursday
  parts.hour = static_cast<int>(rest / 3600000);
  rest %= 3600000;
  parts.minute = static_cast<int>(rest / 60000);
  rest %= 60000;
  parts.second = static_cast<int>(rest / 1000);
  parts.millisecond = static_cast<int>(rest % 1000);
  return parts;
}

std::optional<double> encodeDate(int year, int month, int day) {
  // The order of tests matters: the month is known to be valid by the time daysInMonth uses it.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month))
    return std::nullopt;
  return static_cast<double>(daysFromCivil(year, month, day)) + kUnixEpochDays;
}

std::optional<double> encodeTime(int hour, int minute, int second, int millisecond) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
      millisecond < 0 || millisecond > 999)
    return std::nullopt;
  // The fraction counts forward from midnight on negative days too: 18:00 is 0.75, so 1899-12-29
  // 18:00 is -1 + 0.75 = -0.25.
  return (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + millisecond) / kMillisecondsPerDay;
}

std::optional<double> encode(const DateParts& p) {
  const auto date = encodeDate(p.year, p.month, p.day);
  const auto time = encodeTime(p.hour, p.minute, p.second, p.millisecond);
  if (!date || !time) return std::nullopt;
  return *date + *time;
}

double encodeOr(const DateParts& p, double fallback) {
  const auto date = encodeDate(p.year, p.month, p.day);
  if (!date) return fallback;
  return *date + encodeTime(p.hour, p.minute, p.second, p.millisecond).value_or(0);
}

int componentOf(const DateParts& p, Component c) {
  switch (c) {
    case Component::Year: return p.year;
    case Component::Month: return p.month;
    case Component::Day: return p.day;
    case Component::Hours: return p.hour;
    case Component::Minutes: return p.minute;
    case Component::Seconds: return p.second;
    case Component::Milliseconds: return p.millisecond;
  }
  return 0;
}

// Stores the value unchecked and leaves `weekday` as it was; the encode functions check the ranges
// and ignore the weekday.
void setComponent(DateParts& p, Component c, int value) {
  switch (c) {
    case Component::Year: p.year = value; break;
    case Component::Month: p.month = value; break;
    case Component::Day: p.day = value; break;
    case Component::Hours: p.hour = value; break;
    case Component::Minutes: p.minute = value; break;
    case Component::Seconds: p.second = value; break;
    case Component::Milliseconds: p.millisecond = value; break;
  }
}

int localOffsetMinutes() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_gmtoff is in seconds east of UTC and includes daylight saving time when that is in force
  // now.
  return static_cast<int>(local.tm_gmtoff / 60);
}

double toLocal(double utcDays) { return utcDays + localOffsetMinutes() / 1440.0; }
double fromLocal(double localDays) { return localDays - localOffsetMinutes() / 1440.0; }

double nowUtc() {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
  return daysFromMilliseconds(static_cast<double>(ms));
}

double nowLocal() { return toLocal(nowUtc()); }

}  // namespace scrivel::datetime
