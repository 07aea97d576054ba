#include "app/autostart.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace tavolin {
namespace {

using testing::readFile;
using testing::TempDir;

TEST(Autostart, EntryFileFollowsXdgConfigHome) {
  EXPECT_EQ(TAutostart::EntryFile("/x/cfg", "/home/u"), "/x/cfg/autostart/tavolin.desktop");
  EXPECT_EQ(TAutostart::EntryFile("", "/home/u"), "/home/u/.config/autostart/tavolin.desktop");
}

TEST(Autostart, SwitchWritesAndRemovesTheEntry) {
  TempDir dir;
  const TAutostart autostart(dir / "config/autostart/tavolin.desktop", {"/usr/bin/tavolin"});
  EXPECT_FALSE(autostart.Enabled());
  autostart.Set(true);  // the autostart folder does not exist yet
  EXPECT_TRUE(autostart.Enabled());
  const std::string entry = readFile(dir / "config/autostart/tavolin.desktop");
  EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u);
  EXPECT_NE(entry.find("\nType=Application\n"), std::string::npos);
  EXPECT_NE(entry.find("\nExec=/usr/bin/tavolin\n"), std::string::npos);
  autostart.Set(false);
  EXPECT_FALSE(autostart.Enabled());
  EXPECT_FALSE(std::filesystem::exists(dir / "config/autostart/tavolin.desktop"));
  autostart.Set(false);  // already off: nothing to do, no error
}

// Arguments are quoted as the desktop entry rules ask, so that a session starts exactly
// this program with exactly this folder, and no character can add keys or field codes.
TEST(Autostart, ExecQuotesWhatNeedsIt) {
  struct Case {
    std::string argument, exec;
  };
  const Case cases[] = {
      {"/opt/tavolin/tavolin", "/opt/tavolin/tavolin"},
      {"/home/u/My Skins", R"("/home/u/My Skins")"},
      {R"(/a"b)", R"("/a\\"b")"},
      {R"(/a\b)", R"("/a\\\\b")"},
      {"/a$HOME`x`", R"("/a\\$HOME\\`x\\`")"},
      {"/100%", R"("/100%%")"},
      {"/a\nName=x", R"("/a\nName=x")"},
  };
  for (const Case& c : cases) {
    const TAutostart autostart("/unused", {"tavolin", "--home", c.argument});
    EXPECT_NE(autostart.Entry().find("\nExec=tavolin --home " + c.exec + "\n"), std::string::npos)
        << c.argument << "\n" << autostart.Entry();
  }
}

TEST(Autostart, FailureNamesTheFile) {
  TempDir dir;
  testing::writeFile(dir / "config", "a file where the folder should be");
  const TAutostart autostart(dir / "config/autostart/tavolin.desktop", {"tavolin"});
  try {
    autostart.Set(true);
    FAIL() << "no error";
  } catch (const std::system_error& error) {
    EXPECT_NE(std::string(error.what()).find(dir / "config"), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace tavolin
