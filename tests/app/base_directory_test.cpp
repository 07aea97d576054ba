/*
 * Pins the order in which the base directory and configuration file are chosen.
 * ResolveBaseDirectory gets the option, the variable and the XDG paths as strings and asks about
 * the disk through two predicates, so a table row describes a whole machine. ProcessBaseInputs,
 * tested last, prepares the option before that choice is made.
 */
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
    bool installed;  // ../share/tavolin/skin lies beside the executable's folder
    std::string xdgConfig, xdgData;
    std::string base, config;
  };
  const Case cases[] = {
      {"--home wins", "/h", "/v", true, false, "", "", "/h/", "/h/tavolin.config"},
      {"TAVOLIN_HOME", "", "/v/", true, false, "", "", "/v/", "/v/tavolin.config"},
      {"executable directory", "", "", true, false, "", "", "/opt/t/", "/opt/t/tavolin.config"},
      {"read-only executable directory", "", "", false, false, "/x/cfg", "/x/data", "/x/data/tavolin/",
       "/x/cfg/tavolin/tavolin.config"},
      {"XDG defaults", "", "", false, false, "", "", "/home/u/.local/share/tavolin/",
       "/home/u/.config/tavolin/tavolin.config"},
      // Installed (also by root, who may write bin/): never below the prefix.
      {"installed", "", "", true, true, "", "", "/home/u/.local/share/tavolin/", "/home/u/.config/tavolin/tavolin.config"},
      {"installed with --home", "/h", "", true, true, "", "", "/h/", "/h/tavolin.config"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each predicate says yes to one exact spelling. Asked about "/opt/t" without its slash, or
    // about the share path with "../" collapsed, it says no and the rows relying on it fail.
    TBaseInputs in{c.option, c.variable, "/opt/t/tavolin", c.xdgConfig, c.xdgData, "/home/u",
                   [&](const std::string& dir) { return dir == "/opt/t/" && c.exeWritable; },
                   [&](const std::string& dir) { return dir == "/opt/t/../share/tavolin/skin/" && c.installed; }};
    TBaseDirectory base = ResolveBaseDirectory(in);
    EXPECT_EQ(base.base, c.base);
    EXPECT_EQ(base.configFile, c.config);
    // "/h" and "/v/" both come out with one closing slash, which lets callers append names
    // directly.
    EXPECT_EQ(base.SkinFolder(), c.base + "skin");
    // The bundled skins are reported even when --home picks another base, as in the last row.
    EXPECT_EQ(base.bundledSkins, c.installed ? "/opt/t/../share/tavolin/skin/" : "");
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
