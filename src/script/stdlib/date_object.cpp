/*
 * Holds a moment as a UTC day count, days_, and offers it to scripts as calendar components,
 * milliseconds or formatted text. Getters decode the count, shifted to local time first when the
 * zone asks for it; setters decode it, change one component, encode the parts and shift back. The
 * local and UTC method names share the same templates, told apart by a zone parameter. Months run
 * from 0 for scripts but from 1 in DateParts, so they are shifted by one on the way in and out.
 */
#include "script/stdlib/date_object.h"

#include "script/stdlib/date_format.h"
#include "script/stdlib/date_parser.h"

#include <cmath>

namespace scrivel {

using datetime::Component;

namespace {

// The parser also gets the current local date and time. The constructor and DoParse both come
// through here, so they read a text alike.
double parsedDays(const TJValue& text) {
  return datetime::parseDateText(text.ToString().View(), datetime::decode(datetime::nowLocal()));
}

}  // namespace

TJDateObject::TJDateObject(TJBaseEngine* engine, TJValueList* args) : TJObject(engine) {
  SetClassName("Date");
  SetTag(TJObjectTag::Date);
  days_ = DaysFromArguments(args);
}

// Serves both the constructor and DoUtc, and works from the arguments and the clock without
// reading days_. The argument count picks the meaning: a single number is milliseconds, not a
// year, so 2024 alone lies about two seconds after the epoch, while (2024, 0) names a year and a
// month.
double TJDateObject::DaysFromArguments(TJValueList* args) {
  const std::size_t count = ArgCount(args);
  if (count == 0) return datetime::nowUtc();
  if (count == 1) {
    const TJValue& v = args->Get(0);
    // Fractions of a millisecond are dropped toward zero: 1.9 becomes 1 and -1.9 becomes -1.
    if (v.IsNumeric()) return datetime::daysFromMilliseconds(std::trunc(v.ToNumber()));
    return parsedDays(v);
  }
  const double now = datetime::nowUtc();
  // Components left out keep their value from the current UTC time: (2024, 0, 15) sets the year,
  // month 1 and day 15, and leaves hours to milliseconds as they are now.
  datetime::DateParts parts = datetime::decode(now);
  static constexpr Component kOrder[] = {Component::Year,    Component::Month,   Component::Day,
                                         Component::Hours,   Component::Minutes, Component::Seconds,
                                         Component::Milliseconds};
  // Arguments past the seventh are ignored. The order of kOrder is the order in which scripts pass
  // the components.
  for (std::size_t i = 0; i < count && i < std::size(kOrder); ++i) {
    const std::int32_t v = args->Get(i).ToInteger();
    datetime::setComponent(parts, kOrder[i], kOrder[i] == Component::Month ? v + 1 : v);
  }
  return datetime::encodeOr(parts, now);
}

const TJPropertyTable* TJDateObject::Properties() const {
  using T = TJDateObject;
  static const TJPropertyTable table{prop::String<T>("format", &T::Format, &T::SetFormat)};
  return &table;
}

const TJMethodTable* TJDateObject::Methods() const {
  using T = TJDateObject;
  using Z = DateZone;
  // Built once, on the first call, and shared by all Date objects. Component and zone are template
  // arguments, so a new pair needs only another entry here. The weekday has getters alone, since
  // it follows from the date.
  static const TJMethodTable table{{
                                       {"getFullYear", &T::DoGet<Component::Year, Z::Local>},
                                       {"setFullYear", &T::DoSet<Component::Year, Z::Local>},
                                       {"getYear", &T::DoGetYear<Z::Local>},
                                       {"setYear", &T::DoSetYear<Z::Local>},
                                       {"getMonth", &T::DoGet<Component::Month, Z::Local>},
                                       {"setMonth", &T::DoSet<Component::Month, Z::Local>},
                                       {"getDate", &T::DoGet<Component::Day, Z::Local>},
                                       {"setDate", &T::DoSet<Component::Day, Z::Local>},
                                       {"getDay", &T::DoGetDay<Z::Local>},
                                       {"getHours", &T::DoGet<Component::Hours, Z::Local>},
                                       {"setHours", &T::DoSet<Component::Hours, Z::Local>},
                                       {"getMinutes", &T::DoGet<Component::Minutes, Z::Local>},
                                       {"setMinutes", &T::DoSet<Component::Minutes, Z::Local>},
                                       {"getSeconds", &T::DoGet<Component::Seconds, Z::Local>},
                                       {"setSeconds", &T::DoSet<Component::Seconds, Z::Local>},
                                       {"getMilliseconds", &T::DoGet<Component::Milliseconds, Z::Local>},
                                       {"setMilliseconds", &T::DoSet<Component::Milliseconds, Z::Local>},
                                       {"getUTCFullYear", &T::DoGet<Component::Year, Z::Utc>},
                                       {"setUTCFullYear", &T::DoSet<Component::Year, Z::Utc>},
                                       {"getUTCYear", &T::DoGetYear<Z::Utc>},
                                       {"setUTCYear", &T::DoSetYear<Z::Utc>},
                                       {"getUTCMonth", &T::DoGet<Component::Month, Z::Utc>},
                                       {"setUTCMonth", &T::DoSet<Component::Month, Z::Utc>},
                                       {"getUTCDate", &T::DoGet<Component::Day, Z::Utc>},
                                       {"setUTCDate", &T::DoSet<Component::Day, Z::Utc>},
                                       {"getUTCDay", &T::DoGetDay<Z::Utc>},
                                       {"getUTCHours", &T::DoGet<Component::Hours, Z::Utc>},
                                       {"setUTCHours", &T::DoSet<Component::Hours, Z::Utc>},
                                       {"getUTCMinutes", &T::DoGet<Component::Minutes, Z::Utc>},
                                       {"setUTCMinutes", &T::DoSet<Component::Minutes, Z::Utc>},
                                       {"getUTCSeconds", &T::DoGet<Component::Seconds, Z::Utc>},
                                       {"setUTCSeconds", &T::DoSet<Component::Seconds, Z::Utc>},
                                       {"getUTCMilliseconds", &T::DoGet<Component::Milliseconds, Z::Utc>},
                                       {"setUTCMilliseconds", &T::DoSet<Component::Milliseconds, Z::Utc>},
                                       {"getTime", &T::DoGetTime},
                                       {"setTime", &T::DoSetTime},
                                       {"getTimezoneOffset", &T::DoGetTimezoneOffset},
                                       {"toLocaleString", &T::DoToLocaleString},
                                       {"toGMTString", &T::DoToUtcString},
                                       {"toUTCString", &T::DoToUtcString},
                                       {"UTC", &T::DoUtc},
                                       {"parse", &T::DoParse},
                                   },
                                   TJObject::Methods()};
  return &table;
}

// Decodes afresh on each call; with nothing cached, a change to days_ shows at once in the
// getters.
datetime::DateParts TJDateObject::Parts(DateZone zone) const {
  return datetime::decode(zone == DateZone::Local ? datetime::toLocal(days_) : days_);
}

// Formats the local time and ignores `arg`; an empty format_ is treated as "c" by formatDateTime.
TJString TJDateObject::ToString(const TJValue* arg) {
  return datetime::formatDateTime(format_, datetime::toLocal(days_));
}

// March, held as month 3, is returned as 2; the other components pass through unchanged.
template <Component C, DateZone Z>
void TJDateObject::DoGet(TJValueList* args, TJValue& result) {
  const std::int32_t value = datetime::componentOf(Parts(Z), C);
  result.SetInteger(C == Component::Month ? value - 1 : value);
}

// The common end of the component setters: `value` must already be in DateParts terms, with months
// counted from 1. The other components are kept as they read in `zone`, so setting the local hour
// works on the local date even where the UTC date differs.
void TJDateObject::Replace(DateZone zone, Component component, std::int32_t value, TJValue& result) {
  datetime::DateParts parts = Parts(zone);
  datetime::setComponent(parts, component, value);
  const auto days = datetime::encode(parts);
  // Parts that do not encode to a date leave both the stored moment and `result` untouched.
  if (!days) return;
  // The parts were in the caller's zone, so a local count goes back to UTC before it is stored;
  // otherwise each local setter would move the moment by the zone offset.
  days_ = zone == DateZone::Local ? datetime::fromLocal(*days) : *days;
  result.SetDouble(Milliseconds());
}

// A call without arguments changes nothing and leaves `result` as it was.
template <Component C, DateZone Z>
void TJDateObject::DoSet(TJValueList* args, TJValue& result) {
  if (ArgCount(args) == 0) return;
  std::int32_t value = args->Get(0).ToInteger();
  // Keeps the low 16 bits of a year: 67560 becomes 2024 and -1 becomes 65535.
  if (C == Component::Year) value = static_cast<std::uint16_t>(value);
  if (C == Component::Month) value += 1;
  Replace(Z, C, value, result);
}

// Years before 2000 are counted from 1900 and later ones given in full: 1999 gives 99, 2000 gives
// 2000 and 1890 gives -10.
template <DateZone Z>
void TJDateObject::DoGetYear(TJValueList* args, TJValue& result) {
  const int year = Parts(Z).year;
  result.SetInteger(year < 2000 ? year - 1900 : year);
}

template <DateZone Z>
void TJDateObject::DoSetYear(TJValueList* args, TJValue& result) {
  if (ArgCount(args) == 0) return;
  std::int32_t year = args->Get(0).ToInteger();
  // Any value below 100 is an offset from 1900, negative ones included: 99 means 1999 and -5 means
  // 1895, while 100 stays the year 100.
  if (year < 100) year += 1900;
  Replace(Z, Component::Year, static_cast<std::uint16_t>(year), result);
}

template <DateZone Z>
void TJDateObject::DoGetDay(TJValueList* args, TJValue& result) {
  result.SetInteger(Parts(Z).weekday);
}

void TJDateObject::DoGetTime(TJValueList* args, TJValue& result) { result.SetDouble(Milliseconds()); }

void TJDateObject::DoSetTime(TJValueList* args, TJValue& result) {
  // Fractions are not cut here as they are in the constructor. The result is worked out again from
  // days_, not copied from the argument.
  days_ = datetime::daysFromMilliseconds(ArgOrUndefined(args, 0).ToNumber());
  result.SetDouble(Milliseconds());
}

void TJDateObject::DoGetTimezoneOffset(TJValueList* args, TJValue& result) {
  // The sign is turned round, as in JavaScript: a local offset of 540 minutes is reported as -540.
  result.SetInteger(-datetime::localOffsetMinutes());
}

void TJDateObject::DoToLocaleString(TJValueList* args, TJValue& result) { result.SetString(ToString()); }

// Uses the same format_ as ToString but skips the shift to local time, so the two texts differ
// only by the zone offset. It answers to both toGMTString and toUTCString.
void TJDateObject::DoToUtcString(TJValueList* args, TJValue& result) {
  result.SetString(datetime::formatDateTime(format_, days_));
}

// Takes the same arguments as the constructor but only returns the milliseconds; this object keeps
// its own moment. Without arguments it gives the current time.
void TJDateObject::DoUtc(TJValueList* args, TJValue& result) {
  result.SetDouble(datetime::millisecondsFromDays(DaysFromArguments(args)));
}

// Returns the parsed moment in milliseconds and leaves days_ alone. A missing argument is parsed
// as the text of undefined.
void TJDateObject::DoParse(TJValueList* args, TJValue& result) {
  result.SetDouble(datetime::millisecondsFromDays(parsedDays(ArgOrUndefined(args, 0))));
}

}  // namespace scrivel
