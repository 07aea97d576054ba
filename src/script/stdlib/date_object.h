#pragma once
// Date: one instant held as a UTC day count (see date_time.h), with the local and UTC
// getters and setters, millisecond values, the `format` pattern of its texts and the
// tolerant parser.

#include <string>

#include "script/core/object.h"
#include "script/stdlib/date_time.h"

namespace scrivel {

enum class DateZone { Local, Utc };

class TJDateObject : public TJObject {
 public:
  // No argument: now. One numeric argument: milliseconds; one other: parsed text (as
  // UTC). More: UTC components year, month (0-based), day, hours, … where a missing one
  // keeps its current UTC value.
  TJDateObject(TJBaseEngine* engine, TJValueList* args);

  const TJPropertyTable* Properties() const override;
  const TJMethodTable* Methods() const override;
  // The local time in `format`.
  TJString ToString(const TJValue* arg = nullptr) override;
  TJValue ValueOf() override { return TJValue::Double(Milliseconds()); }
  double ToNumber() override { return Milliseconds(); }

  double Days() const noexcept { return days_; }
  void SetDays(double days) noexcept { days_ = days; }
  double Milliseconds() const { return datetime::millisecondsFromDays(days_); }
  std::string Format() const { return format_; }
  void SetFormat(const std::string& format) { format_ = format; }

  // The instant the constructor and `UTC` make of their arguments.
  static double DaysFromArguments(TJValueList* args);

 private:
  template <datetime::Component C, DateZone Z>
  void DoGet(TJValueList* args, TJValue& result);
  template <datetime::Component C, DateZone Z>
  void DoSet(TJValueList* args, TJValue& result);
  template <DateZone Z>
  void DoGetYear(TJValueList* args, TJValue& result);
  template <DateZone Z>
  void DoSetYear(TJValueList* args, TJValue& result);
  template <DateZone Z>
  void DoGetDay(TJValueList* args, TJValue& result);
  void DoGetTime(TJValueList* args, TJValue& result);
  void DoSetTime(TJValueList* args, TJValue& result);
  void DoGetTimezoneOffset(TJValueList* args, TJValue& result);
  void DoToLocaleString(TJValueList* args, TJValue& result);
  void DoToUtcString(TJValueList* args, TJValue& result);
  void DoUtc(TJValueList* args, TJValue& result);
  void DoParse(TJValueList* args, TJValue& result);

  datetime::DateParts Parts(DateZone zone) const;
  // Replaces one component; an invalid result leaves the date and gives undefined.
  void Replace(DateZone zone, datetime::Component component, std::int32_t value, TJValue& result);

  double days_ = 0;
  std::string format_;
};

}  // namespace scrivel
