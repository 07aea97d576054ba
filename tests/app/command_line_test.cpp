/*
 * Feeds argument lists, without the program name, to ParseCommandLine and compares the resulting
 * mode, paths and error text. The first test covers the options in general, the other two cover
 * --check and the package options, whose values may be repeated or left out.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace tavolin {
namespace {

TEST(CommandLine, Options) {
  struct Case {
    std::vector<std::string> arguments;
    StartMode mode;
    std::string home, skin;
  };
  // A later --help replaces the mode but not what was already read: the fourth row ends as Help
  // with skinFile still "a.xml".
  const Case cases[] = {
      {{}, StartMode::Run, "", ""},
      {{"--home", "/h"}, StartMode::Run, "/h", ""},
      {{"--print-script", "a.xml"}, StartMode::PrintScript, "", "a.xml"},
      {{"--print-script", "a.xml", "--help"}, StartMode::Help, "", "a.xml"},
      {{"-platform", "xcb", "--home", "/h"}, StartMode::Run, "/h", ""},
      {{"--home"}, StartMode::Invalid, "", ""},
      {{"a.xml", "--log", "b.xml"}, StartMode::Run, "", ""},
      {{"--version"}, StartMode::Version, "", ""},
      {{"--version", "--help"}, StartMode::Help, "", ""},
      {{"-platform", "offscreen", "-reverse"}, StartMode::Run, "", ""},
      {{"--bogus"}, StartMode::Invalid, "", ""},
      {{"-x"}, StartMode::Invalid, "", ""},
      {{"-style"}, StartMode::Invalid, "", ""},
      {{"--render", "a.xml"}, StartMode::Invalid, "", ""},
      {{"--after", "5s"}, StartMode::Invalid, "", ""},
  };
  for (const Case& c : cases) {
    TCommandLine line = ParseCommandLine(c.arguments);
    EXPECT_EQ(line.mode, c.mode) << ::testing::PrintToString(c.arguments);
    EXPECT_EQ(line.home, c.home);
    EXPECT_EQ(line.skinFile, c.skin);
    // Just one row names skins directly, so its list is spelled out here: "a.xml", "--log",
    // "b.xml" opens both files, the option between them not ending the list. In the --print-script
    // rows "a.xml" is the second argument and must go to skinFile alone.
    EXPECT_EQ(line.openSkins, c.mode == StartMode::Run && !c.arguments.empty() && c.arguments[0] == "a.xml"
                                  ? std::vector<std::string>({"a.xml", "b.xml"})
                                  : std::vector<std::string>());
    EXPECT_EQ(line.error.empty(), c.mode != StartMode::Invalid);
    EXPECT_EQ(line.platform, c.arguments.size() > 1 && c.arguments[0] == "-platform" ? c.arguments[1] : "");
  }
}

TEST(CommandLine, CheckTakesEveryPathUpToTheNextOption) {
  // "--log" ends the path list and still takes effect as an option. "skin/" keeps its slash.
  TCommandLine line = ParseCommandLine({"--check", "a.xml", "skin/", "--log"});
  EXPECT_EQ(line.mode, StartMode::Check);
  EXPECT_EQ(line.checkPaths, (std::vector<std::string>{"a.xml", "skin/"}));
  EXPECT_TRUE(line.log);
  EXPECT_EQ(ParseCommandLine({"--check"}).mode, StartMode::Invalid);
}

TEST(CommandLine, PackageOptions) {
  struct Case {
    std::vector<std::string> arguments;
    StartMode mode;
    std::string dir, package;
  };
  // The output name of --pack is optional: when it is missing, or an option stands in its place,
  // packageFile stays empty. A bare path ending in .tvskin means Install, while a bare .xml path
  // means a skin to open.
  const Case cases[] = {
      {{"--pack", "skin/clock"}, StartMode::Pack, "skin/clock", ""},
      {{"--pack", "skin/clock", "out.tvskin"}, StartMode::Pack, "skin/clock", "out.tvskin"},
      {{"--pack", "skin/clock", "--log"}, StartMode::Pack, "skin/clock", ""},
      {{"--install", "a.tvskin"}, StartMode::Install, "", "a.tvskin"},
      // As the desktop opens a package file.
      {{"/home/u/Downloads/a.tvskin"}, StartMode::Install, "", "/home/u/Downloads/a.tvskin"},
      {{"--pack"}, StartMode::Invalid, "", ""},
      {{"--install"}, StartMode::Invalid, "", ""},
  };
  for (const Case& c : cases) {
    TCommandLine line = ParseCommandLine(c.arguments);
    EXPECT_EQ(line.mode, c.mode) << ::testing::PrintToString(c.arguments);
    EXPECT_EQ(line.packDir, c.dir);
    EXPECT_EQ(line.packageFile, c.package);
  }
}

}  // namespace
}  // namespace tavolin
