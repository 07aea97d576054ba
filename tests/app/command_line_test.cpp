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
    EXPECT_EQ(line.openSkins, c.mode == StartMode::Run && !c.arguments.empty() && c.arguments[0] == "a.xml"
                                  ? std::vector<std::string>({"a.xml", "b.xml"})
                                  : std::vector<std::string>());
    EXPECT_EQ(line.error.empty(), c.mode != StartMode::Invalid);
    EXPECT_EQ(line.platform, c.arguments.size() > 1 && c.arguments[0] == "-platform" ? c.arguments[1] : "");
  }
}

}  // namespace
}  // namespace tavolin
