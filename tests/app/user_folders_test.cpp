/*
 * Runs PrepareUserFolders on directory layouts built in a temporary folder and checks what it
 * creates. The fixture provides an installed prefix with one sample skin, while the user's data
 * and configuration folders do not exist yet. Tests add what their case needs before the call,
 * then look at the returned text and the disk.
 */
#include "app/user_folders.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace tavolin {
namespace {

using testing::readFile;
using testing::TempDir;
using testing::writeFile;

namespace fs = std::filesystem;

class UserFoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    writeFile(dir / "prefix/share/tavolin/skin/clock/clock.xml", "<skin/>");
    writeFile(dir / "prefix/share/tavolin/skin/clock/dial.png", "png");
  }
  TBaseDirectory Installed() const {
    return {dir / "data/tavolin/", dir / "config/tavolin/tavolin.config", dir / "prefix/share/tavolin/skin/"};
  }
  TempDir dir;
};

TEST_F(UserFoldersTest, FirstStartOfAnInstallationCopiesTheSamples) {
  EXPECT_EQ(PrepareUserFolders(Installed()), "");
  // Only the folder that holds the configuration file is checked, not the file itself.
  EXPECT_TRUE(fs::is_directory(dir / "config/tavolin"));
  EXPECT_EQ(readFile(dir / "data/tavolin/skin/clock/clock.xml"), "<skin/>");
  EXPECT_EQ(readFile(dir / "data/tavolin/skin/clock/dial.png"), "png");
}

TEST_F(UserFoldersTest, AnExistingSkinFolderIsTheUsers) {
  // The user removed the clock and added a skin of their own: the samples stay away.
  writeFile(dir / "data/tavolin/skin/mine/mine.xml", "<skin/>");
  EXPECT_EQ(PrepareUserFolders(Installed()), "");
  // The existence of the skin folder decides, not its contents: a missing sample is not added to
  // it.
  EXPECT_FALSE(fs::exists(dir / "data/tavolin/skin/clock"));
  EXPECT_TRUE(fs::exists(dir / "data/tavolin/skin/mine/mine.xml"));
}

TEST_F(UserFoldersTest, APortableFolderGetsNoCopy) {
  TBaseDirectory portable{dir / "portable/", dir / "portable/tavolin.config", ""};
  EXPECT_EQ(PrepareUserFolders(portable), "");
  EXPECT_TRUE(fs::is_directory(dir / "portable"));
  EXPECT_FALSE(fs::exists(dir / "portable/skin"));
}

TEST_F(UserFoldersTest, AFailureNamesTheFolder) {
  // A folder cannot be created below a plain file, so this fails even for a user whom permissions
  // would not stop.
  writeFile(dir / "config", "a file where the folder should be");
  const std::string failed = PrepareUserFolders(Installed());
  EXPECT_NE(failed.find(dir / "config/tavolin"), std::string::npos) << failed;
}

}  // namespace
}  // namespace tavolin
