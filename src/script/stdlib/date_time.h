#pragma once
// Calendar arithmetic of the Date class. An instant is a day count: days since
// 1899-12-30 00:00 with the time of day as the fraction, in UTC. Local time is UTC plus
// the zone offset of the present moment, applied to every date alike.

#include <cstdint>
#include <optional>

namespace scrivel::datetime {

constexpr double kUnixEpochDays = 25569;  // 1970-01-01 as a day count
constexpr double kMillisecondsPerDay = 86400000;

double daysFromMilliseconds(double ms);
// Rounded to whole milliseconds, halves to even.
double millisecondsFromDays(double days);

// Month 1-12, weekday 0 = Sunday.
struct DateParts {
  int year = 1899, month = 12, day = 30;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
  int weekday = 6;
};

DateParts decode(double days);
// The day count of a valid calendar date (years 1-9999), else nothing.
std::optional<double> encodeDate(int year, int month, int day);
// The day fraction of a valid time of day, else nothing.
std::optional<double> encodeTime(int hour, int minute, int second, int millisecond);
// Both parts valid: the instant; else nothing.
std::optional<double> encode(const DateParts& parts);
// An invalid date gives `fallback`; a valid date with an invalid time gives its midnight.
double encodeOr(const DateParts& parts, double fallback);

enum class Component { Year, Month, Day, Hours, Minutes, Seconds, Milliseconds };
int componentOf(const DateParts& parts, Component component);
void setComponent(DateParts& parts, Component component, int value);

// Local time minus UTC, in minutes, at the present moment (540 in Japan).
int localOffsetMinutes();
double toLocal(double utcDays);
double fromLocal(double localDays);

double nowUtc();
double nowLocal();

}  // namespace scrivel::datetime
