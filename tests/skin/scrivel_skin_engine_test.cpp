/*
 * Runs real scripts through the engines that ScrivelSkinEngines makes and checks what the program
 * around them sees: error reports, output on std::cerr, the owners of dialogs and forms, and the
 * time limit. The factory takes the logging mode and returns a function that makes an engine for a
 * given form. Tests then call Compile, and Run if that succeeded. The engine factory and the time
 * limit are global, so a test that sets one puts it back at its end.
 */
#include "skin/scrivel_skin_engine.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWindow>

#include <sstream>

#include "skin/script_watchdog.h"
#include "skin/skin_form.h"
#include "support/temp_dir.h"

namespace tavolin {
namespace {

// Captures what is written to std::cerr while it lives.
class CapturedStderr {
 public:
  CapturedStderr() : previous_(std::cerr.rdbuf(text_.rdbuf())) {}
  ~CapturedStderr() { std::cerr.rdbuf(previous_); }
  std::string Text() const { return text_.str(); }

 private:
  // Must stay declared before previous_: members are initialised in this order, and the
  // initialiser of previous_ already hands this stream's buffer to std::cerr.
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

TEST(ScrivelSkinEngines, LoggedReportsNameTheLineOfTheSkinFile) {
  testing::TempDir dir;
  testing::writeFile(dir / "note.xml",
                     "<skin>\n<window id=\"w\"/>\n<image id=\"i\">\n<onmousedown>\nvar a = 1;\na = missing;\n"
                     "</onmousedown>\n</image>\n</skin>");
  SetSkinEngineFactory(ScrivelSkinEngines(TScriptLog::ToStderr));
  TSkinForm form(dir / "note.xml");
  form.SetStoreWriting(TStoreWriting::Never);
  form.LoadSkin();
  // Starts after the load, so that only the report of the handler call is compared.
  CapturedStderr err;
  form.CallScript("iOnMouseDown", "");
  SetSkinEngineFactory(nullptr);
  EXPECT_EQ(err.Text(), "note.xml: Exception: ENameError(6) => undefined - missing\n");
}

TEST(ScrivelSkinEngines, ScriptDialogsBelongToTheSkinWindow) {
  TSkinForm form("/skins/a/clock.xml");
  form.setGeometry(100, 100, 200, 120);
  // A widget has no windowHandle before it is created as a native window, and the transient parent
  // is compared with that handle below.
  form.show();
  const auto engine = ScrivelSkinEngines(TScriptLog::Silent)(form);
  for (const char* script : {"alert('a');\r\n", "prompt('q', 'd');\r\n"}) {
    QWidget* parent = nullptr;
    QWindow* transientParent = nullptr;
    // Queued before Run, because Run does not return while the script's dialog is open. The
    // dialog's own event loop fires the timer, which notes both parents and closes the dialog so
    // that the script can go on.
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      parent = dialog->parentWidget();
      transientParent = dialog->windowHandle()->transientParent();
      dialog->done(0);
    });
    ASSERT_TRUE(engine->Compile(script)) << engine->ErrorReport();
    engine->Run();
    EXPECT_EQ(parent, &form) << script;
    EXPECT_EQ(transientParent, form.windowHandle()) << script;
  }
}

// The limit is on time that keeps the program from serving events: a script that lets
// them through (doEvents, a dialog) runs on, one that does not is stopped and reported.
TEST(ScrivelSkinEngines, OnlyCallsThatHoldTheEventsPastTheLimitAreStopped) {
  struct Case {
    const char* name;
    const char* body;
    bool stopped;
  };
  const Case cases[] = {
      {"busy loop", "while (true) { }", true},
      {"busy loop in a function", "function f() { for (;;) { } }\r\nf();", true},
      {"loop that serves events", "var t = new Date().getTime(); while (new Date().getTime() - t < 500) { doEvents(); }", false},
      {"dialog open past the limit", "alert('wait');", false},
  };
  // The loop that serves events and the dialog both last about 500 ms, well past this limit, and
  // still must not be stopped. The limit appears in the report as 0.2 s.
  SetScriptTimeLimit(std::chrono::milliseconds(200));
  TSkinForm form("/skins/a/busy.xml");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto engine = ScrivelSkinEngines(TScriptLog::Silent)(form);
    QTimer::singleShot(500, [] {
      // Only the dialog case has something to close here; with no modal dialog open the timer does
      // nothing.
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->done(0);
    });
    ASSERT_TRUE(engine->Compile(std::string(c.body) + "\r\nprintln('done');\r\n")) << engine->ErrorReport();
    CapturedStderr err;
    engine->Run();
    // The stop is expected on std::cerr even though the engine was made with TScriptLog::Silent.
    EXPECT_EQ(err.Text().find("busy.xml: the script was stopped after running for 0.2 s: Abort Script(") != std::string::npos, c.stopped)
        << err.Text();
    EXPECT_FALSE(engine->Busy());
  }
  SetScriptTimeLimit(kDefaultScriptTimeLimit);
}

// A form the script builds is a window of its own that stays with the skin window.
TEST(ScrivelSkinEngines, ScriptBuiltFormsBelongToTheSkinWindow) {
  TSkinForm form("/skins/a/clock.xml");
  const auto engine = ScrivelSkinEngines(TScriptLog::Silent)(form);
  ASSERT_TRUE(engine->Compile("var f = new VCLForm(); f.Caption = 'owned';\r\n")) << engine->ErrorReport();
  engine->Run();
  QWidget* owned = nullptr;
  // findChildren searches the whole tree below the form, so the form is found by the caption the
  // script gave it.
  for (QWidget* w : form.findChildren<QWidget*>()) {
    if (w->windowTitle() == QLatin1String("owned")) owned = w;
  }
  ASSERT_NE(owned, nullptr) << engine->ErrorReport();
  EXPECT_EQ(owned->parentWidget(), &form);
  // Having a parent would normally make it a widget inside the skin window; it must be a top-level
  // window all the same.
  EXPECT_TRUE(owned->isWindow());
}

}  // namespace
}  // namespace tavolin
