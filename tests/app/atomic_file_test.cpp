#include "app/atomic_file.h"

#include <gtest/gtest.h>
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

}  // namespace
}  // namespace tavolin
