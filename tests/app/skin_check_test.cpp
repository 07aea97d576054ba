/*
 * Runs the skin checker over fixture files and compares its findings, order included, with literal
 * lists. findingsOf flattens a finding to one string, so the parameterised cases can be written as
 * plain text. The later tests cover the command around the checker, which takes folders, prints
 * findings to a stream and returns an exit code, and the script engine factory, which a check must
 * neither call nor replace.
 */
#include "app/skin_check.h"

#include <gtest/gtest.h>

#include <sstream>

#include "skin/skin_engine.h"

namespace tavolin {
namespace {

// Ends with a slash, so a relative file name can be appended directly.
const std::string kFixtures = std::string(TEST_DATA_DIR) + "/app/check_fixtures/";

std::vector<std::string> findingsOf(const std::string& file) {
  std::vector<std::string> lines;
  for (const TCheckFinding& f : CheckSkin(kFixtures + file)) {
    lines.push_back(std::to_string(f.line) + (f.severity == CheckSeverity::Error ? " error: " : " warning: ") + f.text);
  }
  return lines;
}

struct CheckCase {
  std::string name;
  // GoogleTest finds this friend through the argument's type and prints the case name in its
  // messages instead of the raw bytes of the structure.
  friend void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }
  std::string file;
  std::vector<std::string> findings;
};

class SkinCheck : public ::testing::TestWithParam<CheckCase> {};

// Whole lists are compared, so a missing, additional or reordered finding fails the case.
TEST_P(SkinCheck, ReportsEveryProblemWithItsLine) { EXPECT_EQ(findingsOf(GetParam().file), GetParam().findings); }

// The function at the end names the tests after their cases, so the names must be unique and free
// of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    BrokenSkins, SkinCheck,
    ::testing::Values(
        CheckCase{"Clean", "clean/clean.xml", {}},
        CheckCase{"XmlError", "broken/xml_error.xml", {"4 error: Opening and ending tag mismatch: window line 3 and skin"}},
        CheckCase{"Values",
                  "broken/values.xml",
                  {"3 error: \"width\": 'abc' is not a valid integer value",
                   "3 warning: <window> ignores the property \"colour\"",
                   "3 error: \"layermode\": 'maybe' is not a valid boolean value",
                   "4 warning: <text> ignores the property \"size\"",
                   "4 error: \"fontcolor\": '12zz45' is not a valid colour",
                   "5 warning: unknown element <gadget> is ignored"}},
        CheckCase{"Pictures",
                  "broken/pictures.xml",
                  {"4 error: \"src\": missing.png: picture file cannot be read",
                   "5 error: \"src\": pictures.xml: not a known picture format"}},
        CheckCase{"Ids",
                  "broken/ids.xml",
                  {"5 error: the id \"pic\" is already used on line 4",
                   "6 error: the id \"1; alert(1); x\" is not a script name (letters, digits, _ and $)",
                   "7 error: <text> has no id: the generated script cannot compile"}},
        CheckCase{"Scripts",
                  "broken/scripts.xml",
                  {"7 error: syntax error: Text( ; )",
                   "10 warning: \"unknownName\" is defined by no element, host object, standard object or script",
                   "13 warning: \"notDefinedEither\" is defined by no element, host object, standard object or script",
                   "14 warning: \"ghostOnMouseDown\" handles an event of \"ghost\", which is no element"}},
        CheckCase{"UnknownCodePage", "broken/code_page.xml", {"2 error: unknown codepage (cp932 or utf-8)"}},
        CheckCase{"Utf8Skin",
                  "broken/utf8_names.xml",
                  {"4 warning: \"wert\" is defined by no element, host object, standard object or script"}},
        CheckCase{"GeneratedScript",
                  "broken/generated.xml",
                  {"4 error: a single quote in a textarea's value breaks the generated script"}}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return info.param.name; });

TEST(SkinCheckCommand, FolderChecksEverySkinAndFailsOnErrors) {
  std::ostringstream out;
  // The folder holds skins with errors, which is what makes the exit code 1; its warnings are
  // printed as well.
  EXPECT_EQ(CheckSkinsCommand({kFixtures + "broken"}, out), 1);
  // Every file of the folder, each finding as file:line: severity: text.
  EXPECT_NE(out.str().find(kFixtures + "broken/ids.xml:5: error: the id \"pic\""), std::string::npos) << out.str();
  EXPECT_NE(out.str().find(kFixtures + "broken/values.xml:5: warning: unknown element"), std::string::npos);
  std::ostringstream clean;
  EXPECT_EQ(CheckSkinsCommand({kFixtures + "clean"}, clean), 0);
  // A folder without findings prints nothing, not even a summary.
  EXPECT_EQ(clean.str(), "");
}

TEST(SkinCheckCommand, LeavesTheProgramsEnginesInPlace) {
  bool asked = false;
  // This factory notes that it was called and supplies no engine, so a check that went through it
  // would show up in asked.
  SetSkinEngineFactory([&](TSkinForm&) {
    asked = true;
    return std::unique_ptr<TSkinEngine>();
  });
  CheckSkin(kFixtures + "clean/clean.xml");
  EXPECT_FALSE(asked);  // the check ran no script
  // The factory installed above must still be there; a check that cleared it would leave later
  // skins without scripts.
  EXPECT_TRUE(static_cast<bool>(SkinEngineFactory()));
  // The factory refers to the local variable asked, so it has to be removed before the test
  // returns.
  SetSkinEngineFactory(nullptr);
}

}  // namespace
}  // namespace tavolin
