/*
 * Drives TJDateObject through script-style calls and checks the instant it holds, in milliseconds
 * since 1970 UTC. Local results rest on a zone nine hours ahead of UTC. The setter test changes
 * one object step by step, so its later expectations depend on the earlier calls.
 */
#include "script/stdlib/date_object.h"
#include "script/stdlib/native_call.h"

#include <cmath>

namespace scrivel {
namespace {

using namespace scrivel::testing;

std::int32_t intOf(const TJValue& v) { return v.ToInteger(); }

TEST(DateObject, ConstructsFromMillisecondsComponentsAndText) {
  TJBaseEngine engine;
  auto* epoch = make<TJDateObject>(engine, {I(0)});
  EXPECT_EQ(call(epoch, "getTime").DoubleValue(), 0);
  EXPECT_EQ(intOf(call(epoch, "getUTCFullYear")), 1970);
  put(epoch, "format", S("yyyy-mm-dd hh:nn:ss"));
  EXPECT_EQ(call(epoch, "toUTCString").ToString(), "1970-01-01 00:00:00");
  EXPECT_EQ(call(epoch, "toString").ToString(), "1970-01-01 09:00:00");

  // Components are read as UTC and months count from 0, so this is 15 January, 10:00 UTC and 19:00
  // local.
  auto* d = make<TJDateObject>(engine, {I(2024), I(0), I(15), I(10), I(0), I(0)});
  EXPECT_EQ(intOf(call(d, "getUTCHours")), 10);
  EXPECT_EQ(intOf(call(d, "getHours")), 19);
  EXPECT_EQ(intOf(call(d, "getTimezoneOffset")), -540);
  EXPECT_EQ(call(d, "toString").ToString(), "2024/01/15 19:00:00");

  // Bad dates fall back to now; a bad time with a good date is its midnight.
  const double now = make<TJDateObject>(engine)->Milliseconds();
  // Month 12 is one past December, so the date is bad; the 5000 ms tolerance covers the time
  // between the two readings of the clock.
  EXPECT_NEAR(make<TJDateObject>(engine, {I(2024), I(12), I(1)})->Milliseconds(), now, 5000);
  EXPECT_EQ(make<TJDateObject>(engine, {I(2024), I(0), I(15), I(24)})->Milliseconds(), 1705276800000.0);
  EXPECT_EQ(make<TJDateObject>(engine, {S("2024/01/15 10:20:30")})->Milliseconds(), 1705314030000.0);
  // The constructor drops the fraction, whereas setTime in the next test rounds 1.6 to 2.
  EXPECT_EQ(make<TJDateObject>(engine, {D(1.9)})->Milliseconds(), 1);
  // The time of day not given keeps the current one: still 2024-01-15 UTC.
  EXPECT_EQ(std::floor(call(epoch, "UTC", {I(2024), I(0), I(15)}).DoubleValue() / 86400000), 19737);
  EXPECT_EQ(call(epoch, "parse", {S("2024/01/15")}).DoubleValue(), 1705276800000.0);
}

TEST(DateObject, SettersReplaceOneComponentOrNothing) {
  TJBaseEngine engine;
  auto* d = make<TJDateObject>(engine, {I(2024), I(0), I(31), I(0), I(0), I(0), I(0)});
  const double start = d->Milliseconds();
  // No overflow is carried over: day 32, 31 February and a missing argument each return undefined
  // and leave the time unchanged.
  EXPECT_EQ(call(d, "setUTCDate", {I(32)}).Type(), vtUndefined);
  EXPECT_EQ(call(d, "setUTCMonth", {I(1)}).Type(), vtUndefined);
  EXPECT_EQ(call(d, "setUTCHours").Type(), vtUndefined);
  EXPECT_EQ(d->Milliseconds(), start);
  const double set = call(d, "setUTCMonth", {I(2)}).DoubleValue();
  EXPECT_EQ(set, d->Milliseconds());
  EXPECT_EQ(intOf(call(d, "getUTCMonth")), 2);
  call(d, "setHours", {I(8)});  // local 08:00 is 23:00 UTC the day before
  EXPECT_EQ(intOf(call(d, "getUTCHours")), 23);
  EXPECT_EQ(intOf(call(d, "getUTCDate")), 30);
  // The year wraps at 65536, which leaves 2000.
  EXPECT_EQ(call(d, "setFullYear", {I(65536 + 2000)}).Type(), vtDouble);
  EXPECT_EQ(intOf(call(d, "getFullYear")), 2000);

  struct Case { std::int32_t year; std::int32_t getYear; };
  // getUTCYear gives the year less 1900 for 1999 and 1850, hence -50, but the full year for 2024.
  for (auto c : {Case{1999, 99}, Case{2024, 2024}, Case{1850, -50}}) {
    call(d, "setUTCFullYear", {I(c.year)});
    EXPECT_EQ(intOf(call(d, "getUTCYear")), c.getYear);
  }
  call(d, "setUTCYear", {I(99)});
  EXPECT_EQ(intOf(call(d, "getUTCFullYear")), 1999);
  EXPECT_EQ(call(d, "setTime", {D(1.6)}).DoubleValue(), 2);
  EXPECT_EQ(intOf(call(d, "getUTCDay")), 4);
  EXPECT_EQ(intOf(call(d, "getUTCMilliseconds")), 2);
}

}  // namespace
}  // namespace scrivel
