/*
 * Changes a skin's files on disk and counts how often TSkinWatcher emits its signal. The fixture
 * creates the files first and then the watcher, so setting up does not count as a change. Each
 * test writes, calls Wait so the event loop can deliver notifications, and then compares the
 * count.
 */
#include "app/skin_watcher.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <filesystem>

#include "support/temp_dir.h"

namespace tavolin {
namespace {

using testing::TempDir;
using testing::writeFile;

class SkinWatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    writeFile(dir / "memo/memo.xml", "<skin/>");
    writeFile(dir / "memo/pin.png", "picture");
    writeFile(dir / "pictures/far.png", "picture elsewhere");
    watcher = std::make_unique<TSkinWatcher>(dir / "memo/memo.xml", std::vector<std::string>{dir / "pictures/far.png"},
                                             nullptr);
    QObject::connect(watcher.get(), &TSkinWatcher::changed, [this] { ++changes; });
  }

  // Lets the watcher see the change and settle.
  void Wait(int ms = 3 * TSkinWatcher::kSettleMs) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }

  TempDir dir;
  std::unique_ptr<TSkinWatcher> watcher;
  int changes = 0;
};

TEST_F(SkinWatcherTest, ABurstOfWritesIsOneChange) {
  // The texts grow from one space to five, so every write really changes the file, and no events
  // are handled in between.
  for (int i = 0; i < 5; ++i) writeFile(dir / "memo/memo.xml", "<skin>" + std::string(i + 1, ' ') + "</skin>");
  Wait();
  EXPECT_EQ(changes, 1);
}

TEST_F(SkinWatcherTest, SavingByRenameIsSeenEveryTime) {
  // A rename puts a new file under the old name, and a watch on the replaced file ends with it.
  // The second round passes only if the watcher took up the new one.
  for (int round = 1; round <= 2; ++round) {
    writeFile(dir / "memo/.memo.xml.swp", "<skin><text/>" + std::string(round, ' ') + "</skin>");
    std::filesystem::rename(dir / "memo/.memo.xml.swp", dir / "memo/memo.xml");
    Wait();
    EXPECT_EQ(changes, round);
  }
}

TEST_F(SkinWatcherTest, PicturesBesideAndElsewhereCount) {
  writeFile(dir / "memo/pin.png", "another picture");
  // Without this wait both writes could settle into a single change.
  Wait();
  writeFile(dir / "pictures/far.png", "another far picture");
  Wait();
  EXPECT_EQ(changes, 2);
}

TEST_F(SkinWatcherTest, StoredSettingsWrittenByTheSkinDoNotCount) {
  writeFile(dir / "memo/memo.config", "<configuration/>");
  writeFile(dir / "memo/memo_data.config", "<configuration/>");
  Wait();
  EXPECT_EQ(changes, 0);
}

}  // namespace
}  // namespace tavolin
