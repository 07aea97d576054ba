/*
 * Tests how script writes to a timer's interval start, stop or leave alone the Qt timer behind it.
 * OpenTimer opens a skin with one timer and returns its binding, whose Element is the timer item.
 * RunUntil turns the event loop so that real ticks can arrive.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "host_fixture.h"
#include "hostobjects/timer_object.h"

namespace tavolin {
namespace {

class TimerObjectTest : public testing::HostFixture {
 public:
  TTimerObject* OpenTimer(const std::string& interval) {
    Open("<skin><timer id='t' interval='" + interval + "'/></skin>");
    return static_cast<TTimerObject*>(Bind("timer", "t", Skin()));
  }
  // Runs the event loop until `done` or about a second has passed.
  static void RunUntil(const std::function<bool()>& done) {
    // Bounds the wait, so a timer that fails to fire ends in a failed check and not in a hung
    // test.
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 1000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
  }
};

TEST_F(TimerObjectTest, IntervalRules) {
  TTimerObject* timer = OpenTimer("500");
  TExTimerItem& item = *timer->Element();
  EXPECT_EQ(Number(timer, "interval"), 500);
  ASSERT_TRUE(item.isActive());
  // The id belongs to one run of the timer, so finding it unchanged shows there was no restart.
  int running = item.timerId();
  Put(timer, "interval", 500);  // the same value leaves the countdown alone
  EXPECT_EQ(item.timerId(), running);
  Put(timer, "interval", 400);
  EXPECT_TRUE(item.isActive());
  EXPECT_EQ(item.interval(), 400);
  Put(timer, "interval", 0);
  EXPECT_FALSE(item.isActive());
  EXPECT_EQ(Number(timer, "interval"), 0);
  Put(timer, "interval", 300);
  EXPECT_TRUE(item.isActive());
}

TEST_F(TimerObjectTest, ZeroInsideATickStopsTicksUntilANewPeriod) {
  TTimerObject* timer = OpenTimer("0");
  TExTimerItem& item = *timer->Element();
  EXPECT_FALSE(item.isActive());
  std::vector<std::string> ticks;
  QObject::connect(&item, &QTimer::timeout, [&] {
    // Read before the interval is zeroed, so each entry records the period that produced the tick.
    ticks.push_back("tick " + std::to_string(Number(timer, "interval")));
    Put(timer, "interval", 0);
  });
  Put(timer, "interval", 1);
  RunUntil([&] { return !ticks.empty(); });
  // Gives an unwanted further tick a chance to show up in the list.
  QCoreApplication::processEvents();
  EXPECT_FALSE(item.isActive());
  Put(timer, "interval", 2);
  RunUntil([&] { return ticks.size() > 1; });
  EXPECT_EQ(ticks, (std::vector<std::string>{"tick 1", "tick 2"}));
}

}  // namespace
}  // namespace tavolin
