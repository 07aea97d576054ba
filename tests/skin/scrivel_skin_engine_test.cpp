#include "skin/scrivel_skin_engine.h"

#include <gtest/gtest.h>

#include <sstream>

#include "skin/skin_form.h"

namespace tavolin {
namespace {

// Captures what is written to std::cerr while it lives.
class CapturedStderr {
 public:
  CapturedStderr() : previous_(std::cerr.rdbuf(text_.rdbuf())) {}
  ~CapturedStderr() { std::cerr.rdbuf(previous_); }
  std::string Text() const { return text_.str(); }

 private:
  std::ostringstream text_;
  std::streambuf* previous_;
};

TEST(ScrivelSkinEngines, CompileFailureKeepsTheEnginesReport) {
  TSkinForm form("/skins/a/clock.xml");
  const auto engine = ScrivelSkinEngines(TScriptLog::Silent)(form);
  CapturedStderr err;
  EXPECT_FALSE(engine->Compile("w = ;\r\n"));
  EXPECT_NE(engine->ErrorReport().find("SyntaxError: Line(1)"), std::string::npos) << engine->ErrorReport();
  EXPECT_EQ(err.Text(), "");  // skin scripts are silent by design
}

TEST(ScrivelSkinEngines, LoggingPrefixesEveryReportWithTheSkinFile) {
  TSkinForm form("/skins/a/clock.xml");
  const auto engine = ScrivelSkinEngines(TScriptLog::ToStderr)(form);
  CapturedStderr err;
  EXPECT_FALSE(engine->Compile("\r\nw = ;\r\n"));
  EXPECT_EQ(err.Text().rfind("clock.xml: SyntaxError: Line(2)", 0), 0u) << err.Text();
}

}  // namespace
}  // namespace tavolin
