// Web panes on the real browser engine; built only with Qt WebEngine.

#include <gtest/gtest.h>

#include <QApplication>

#include <cstdio>
#include <string>

#include "skin/ex_web.h"
#include "skin/web_view.h"

namespace tavolin {
namespace {

TEST(WebPane, StartsTheEngineWhenShownAndReadsTheBodyBack) {
  QWidget window;
  window.resize(200, 100);
  auto* pane = new TExWebItem(&window);
  pane->resize(200, 100);
  // Upper-case markup comes back as the browser normalised it: the plain pane could not.
  WriteBrowserHtml(*pane, "<P ID=x>hi &amp; bye</P>");
  EXPECT_FALSE(pane->HasView());  // nothing shown yet: no browser engine
  window.show();
  EXPECT_TRUE(pane->HasView());
  EXPECT_EQ(ReadBrowserHtml(*pane), "<p id=\"x\">hi &amp; bye</p>");
}

}  // namespace
}  // namespace tavolin

// --late: the plugin is loaded after the application object, as for a web pane opened
// after the start.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const bool late = argc > 1 && std::string(argv[1]) == "--late";
  auto load = [] {
    if (tavolin::LoadWebEnginePlugin()) return true;
    std::fprintf(stderr, "the browser plugin was not found (TAVOLIN_PLUGIN_DIR)\n");
    return false;
  };
  if (!late && !load()) return 1;
  QApplication app(argc, argv);
  if (late && !load()) return 1;
  return RUN_ALL_TESTS();
}
