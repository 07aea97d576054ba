/*
 * Checks how starts of the program that share a runtime folder and a configuration path find each
 * other. The first Claim becomes Primary; a later one with the same pair hands over its file list
 * and gets HandedOver, while the first receives the list through onOpenSkins. The primary answers
 * from the Qt event loop, so a start that waits for it has to run on another thread. The other
 * tests cover separate configurations, a leftover socket file, a primary that cannot be reached
 * and a missing runtime folder.
 */
#include "app/single_instance.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>

#include <filesystem>
#include <future>
#include <thread>

#include "support/temp_dir.h"

namespace tavolin {
namespace {

using testing::TempDir;
using Role = TSingleInstance::Role;

// A later start blocks while it hands over; the first one answers from the event loop.
Role ClaimInAnotherThread(const std::string& runtime, const std::string& config, std::vector<std::string> files,
                          std::string& error) {
  // Capturing by reference is sound because this function does not return before the thread has
  // finished. Calling Claim directly here would block the event loop that has to answer it.
  std::future<Role> later = std::async(std::launch::async, [&] {
    TSingleInstance second(runtime, config);
    return second.Claim(files, error);
  });
  while (later.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) QCoreApplication::processEvents();
  return later.get();
}

TEST(SingleInstance, ASecondStartHandsItsSkinsToTheFirst) {
  TempDir runtime;
  std::string error;
  TSingleInstance first(runtime.str(), "/home/u/.config/tavolin/tavolin.config");
  std::vector<std::vector<std::string>> received;
  // Set before Claim, so that no handover can arrive without a receiver.
  first.onOpenSkins = [&](const std::vector<std::string>& files) { received.push_back(files); };
  ASSERT_EQ(first.Claim({}, error), Role::Primary) << error;

  EXPECT_EQ(ClaimInAnotherThread(runtime.str(), "/home/u/.config/tavolin/tavolin.config", {"/s/a.xml", "/s/b b.xml"}, error),
            Role::HandedOver)
      << error;
  EXPECT_EQ(ClaimInAnotherThread(runtime.str(), "/home/u/.config/tavolin/tavolin.config", {}, error), Role::HandedOver)
      << error;
  // A start without files still produces a call, with an empty list.
  EXPECT_EQ(received, (std::vector<std::vector<std::string>>{{"/s/a.xml", "/s/b b.xml"}, {}}));
}

TEST(SingleInstance, OtherConfigurationsRunSideBySide) {
  TempDir runtime;
  std::string error;
  TSingleInstance first(runtime.str(), "/a/tavolin.config");
  TSingleInstance second(runtime.str(), "/b/tavolin.config");
  EXPECT_EQ(first.Claim({}, error), Role::Primary);
  EXPECT_EQ(second.Claim({}, error), Role::Primary);
  EXPECT_NE(TSingleInstance::SocketPath(runtime.str(), "/a/tavolin.config"),
            TSingleInstance::SocketPath(runtime.str(), "/b/tavolin.config"));
}

// A killed instance leaves its socket file but not its lock: the next start takes over.
TEST(SingleInstance, AStaleSocketIsReplaced) {
  TempDir runtime;
  const std::string socket = TSingleInstance::SocketPath(runtime.str(), "/c/tavolin.config");
  {
    // Bound and closed without unlinking: the socket file stays as a killed process leaves it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // copy adds no terminating zero. The zeroed structure supplies it, and the size less one keeps
    // the last byte free.
    socket.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
  }
  ASSERT_TRUE(std::filesystem::is_socket(socket));
  std::string error;
  TSingleInstance next(runtime.str(), "/c/tavolin.config");
  EXPECT_EQ(next.Claim({}, error), Role::Primary) << error;
  EXPECT_TRUE(std::filesystem::exists(socket));
}

TEST(SingleInstance, ALockHolderThatDoesNotAnswerIsReported) {
  TempDir runtime;
  TSingleInstance first(runtime.str(), "/d/tavolin.config");
  std::string error;
  ASSERT_EQ(first.Claim({}, error), Role::Primary);
  // Without the socket file the first instance still holds its lock but cannot be reached, so the
  // second can neither take over nor hand on its file.
  QFile::remove(QString::fromStdString(TSingleInstance::SocketPath(runtime.str(), "/d/tavolin.config")));
  TSingleInstance second(runtime.str(), "/d/tavolin.config");
  EXPECT_EQ(second.Claim({"/s/a.xml"}, error), Role::NoAnswer);
  EXPECT_NE(error.find("does not answer"), std::string::npos) << error;
}

TEST(SingleInstance, WithoutARuntimeFolderItRunsUnguarded) {
  TSingleInstance instance("/nonexistent/runtime", "/e/tavolin.config");
  std::string error;
  EXPECT_EQ(instance.Claim({}, error), Role::Unguarded);
  EXPECT_NE(error.find("/nonexistent/runtime"), std::string::npos) << error;
}

}  // namespace
}  // namespace tavolin
