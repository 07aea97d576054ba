#include "app/base_directory.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tavolin {
namespace {

TEST(BaseDirectory, ChoosesHomeThenVariableThenExecutableThenXdg) {
  struct Case {
    const char* name;
    std::string option, variable;
    bool exeWritable;
    std::string xdgConfig, xdgData;
    std::string base, config;
  };
  const Case cases[] = {
      {"--home wins", "/h", "/v", true, "", "", "/h/", "/h/tavolin.config"},
      {"TAVOLIN_HOME", "", "/v/", true, "", "", "/v/", "/v/tavolin.config"},
      {"executable directory", "", "", true, "", "", "/opt/t/", "/opt/t/tavolin.config"},
      {"read-only executable directory", "", "", false, "/x/cfg", "/x/data", "/x/data/tavolin/",
       "/x/cfg/tavolin/tavolin.config"},
      {"XDG defaults", "", "", false, "", "", "/home/u/.local/share/tavolin/", "/home/u/.config/tavolin/tavolin.config"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TBaseInputs in{c.option, c.variable, "/opt/t/tavolin", c.xdgConfig, c.xdgData, "/home/u",
                   [&](const std::string& dir) { return dir == "/opt/t/" && c.exeWritable; }};
    TBaseDirectory base = ResolveBaseDirectory(in);
    EXPECT_EQ(base.base, c.base);
    EXPECT_EQ(base.configFile, c.config);
    EXPECT_EQ(base.SkinFolder(), c.base + "skin");
  }
}

// Skin paths are stored relative to the base directory, not to wherever the program started.
TEST(BaseDirectory, ARelativeHomeIsTakenFromTheCurrentDirectory) {
  const TBaseInputs inputs = ProcessBaseInputs("h0", "/opt/tavolin/tavolin");
  EXPECT_EQ(inputs.homeOption, (std::filesystem::current_path() / "h0").string());
  EXPECT_EQ(ProcessBaseInputs("/abs/h1", "/opt/tavolin/tavolin").homeOption, "/abs/h1");
}

}  // namespace
}  // namespace tavolin
