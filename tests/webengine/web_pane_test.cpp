// Web panes on the real browser engine; built only with Qt WebEngine.

#include <gtest/gtest.h>

#include <QApplication>

#include "skin/ex_web.h"

namespace tavolin {
namespace {

TEST(WebPane, StartsTheEngineWhenShownAndReadsTheBodyBack) {
  QWidget window;
  window.resize(200, 100);
  auto* pane = new TExWebItem(&window);
  pane->resize(200, 100);
  WriteBrowserHtml(*pane, "<p id=\"x\">hi &amp; bye</p>");
  EXPECT_FALSE(pane->HasView());  // nothing shown yet: no browser engine
  window.show();
  EXPECT_TRUE(pane->HasView());
  EXPECT_EQ(ReadBrowserHtml(*pane), "<p id=\"x\">hi &amp; bye</p>");
}

}  // namespace
}  // namespace tavolin

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  tavolin::PrepareWebEngine();
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
