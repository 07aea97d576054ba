#include "platform/termination_signals.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <csignal>

#include "support/qt_app.h"

namespace tavolin::platform {
namespace {

// A log-out must take the program's own exit path (which records the open skins), not
// merely end the event loop.
TEST(TerminationSignals, RunTheProgramsExitOnTheEventLoop) {
  testing::EnsureQtApp();
  int exits = 0;
  OnTerminationSignals([&exits] { ++exits; });
  ASSERT_EQ(std::raise(SIGTERM), 0);
  EXPECT_EQ(exits, 0) << "the handler itself must not run the exit";
  QElapsedTimer waited;
  waited.start();
  while (exits == 0 && waited.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_EQ(exits, 1);
}

}  // namespace
}  // namespace tavolin::platform
