// The limits of the settings store: what it writes it reads back, and it reads only what
// can end.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "app/setting.h"
#include "support/temp_dir.h"

namespace tavolin {
namespace {

// Whatever the store writes it reads back: the longest value a script may store, also
// where libxml2 would refuse an attribute of that length without its huge option.
TEST(SettingStore, TheLongestValueReadsBack) {
  testing::TempDir dir;
  const std::string file = dir / "long.config";
  const std::string value(TSetting::kMaxValueBytes, 'x');
  {
    TSetting store(file);
    store.WriteValue("k", value);
    store.Save();
  }
  EXPECT_EQ(TSetting(file).ReadValue("k"), value);
}

TEST(SettingStore, StoresLargerThanTheLimitAreNeitherWrittenNorRead) {
  testing::TempDir dir;
  const std::string file = dir / "big.config";
  TSetting store(file);
  const std::string value(TSetting::kMaxValueBytes, 'x');
  for (int i = 0; i < 7; ++i) store.WriteValue("k" + std::to_string(i), value);
  EXPECT_THROW(store.Save(), std::length_error);
  EXPECT_FALSE(std::filesystem::exists(file));
  testing::writeFile(file, "<configuration><appSettings><add key=\"k\" value=\"" +
                               std::string(TSetting::kMaxFileBytes, 'x') + "\"/></appSettings></configuration>");
  EXPECT_THROW(TSetting{file}, std::runtime_error);
}

// A store that is a FIFO or a device would block or never end.
TEST(SettingStore, OnlyRegularFilesAreRead) {
  testing::TempDir dir;
  ASSERT_EQ(mkfifo((dir / "fifo.config").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", dir / "zero.config");
  for (const char* name : {"fifo.config", "zero.config"}) {
    SCOPED_TRACE(name);
    try {
      TSetting store(dir / name);
      ADD_FAILURE() << "read";
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find("not a regular file"), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace tavolin
