#include "app/atomic_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sys/stat.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace tavolin {
namespace {

using testing::readFile;
using testing::TempDir;
using testing::writeFile;

TEST(AtomicFile, ReplacesThroughLinksAndKeepsTheMode) {
  TempDir dir;
  std::string target = dir / "real.config";
  std::string link = dir / "link.config";
  writeFile(target, "old");
  chmod(target.c_str(), 0640);
  std::filesystem::create_symlink(target, link);
  writeFileAtomically(link, "new");
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(readFile(target), "new");
  struct stat info {};
  stat(target.c_str(), &info);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_THROW(writeFileAtomically(dir / "missing/dir/a.config", "x"), std::system_error);
}

// A kill during a save leaves a temporary; the next start removes those of its own naming
// that no save can still be writing, and nothing else.
TEST(AtomicFile, StaleTemporariesOfInterruptedSavesAreRemoved) {
  TempDir dir;
  const std::string store = dir / "a.config";
  const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  struct Case {
    const char* name;
    const char* bytes;
    bool old;
    bool removed;
  };
  const Case cases[] = {
      {"a.config.x7Gq2Z", "<?xml version", true, true},
      {"a.config.Ab12cD", "", true, true},
      {"a.config.k9Lm0P", "<configura", false, false},   // a save may still be writing it
      {"a.config.notes1", "my own notes", true, false},  // not what a save writes
      {"a.config.bak", "<?xml", true, false},
      {"b.config.x7Gq2Z", "<?xml", true, false},
  };
  for (const Case& c : cases) {
    writeFile(dir / c.name, c.bytes);
    if (c.old) std::filesystem::last_write_time(dir / c.name, old);
  }
  removeStaleTemporaries(store);
  for (const Case& c : cases) EXPECT_EQ(std::filesystem::exists(dir / c.name), !c.removed) << c.name;
}

}  // namespace
}  // namespace tavolin
