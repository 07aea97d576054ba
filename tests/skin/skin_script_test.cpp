// Skins with their real script engine: events drive the generated functions, and the
// functions change the window through the host objects.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>

#include "app/skin_list.h"
#include "skin/scrivel_skin_engine.h"
#include "skin/skin_form.h"
#include "support/temp_dir.h"

namespace tavolin {
namespace {

using testing::TempDir;
using testing::writeFile;

// Gives a test a temporary folder with a 40 by 30 picture, the real engine and an application-wide
// form list. The forms live in open_, which is declared after dir, so the folder is still there
// while they are destroyed.
class SkinScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The engine factory and the form list are global, so they have to be in place before the
    // first form is opened and must be taken out again in TearDown.
    SetSkinEngineFactory(ScrivelSkinEngines(TScriptLog::Silent));
    SetApplicationSkinList(&open_);
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    picture.save(QString::fromStdString(dir / "pic.png"));
  }
  void TearDown() override {
    // The forms go first: their ondestroy code still needs the engine, and closing them writes
    // setting values into the folder.
    open_.Clear();
    SetApplicationSkinList(nullptr);
    SetSkinEngineFactory(nullptr);
  }

  // Writes the XML as s.xml, opens it and hands back a reference. The list owns the form, so the
  // reference is good only until open_ is cleared.
  TSkinForm& Open(const std::string& xml) {
    writeFile(dir / "s.xml", xml);
    auto created = std::make_unique<TSkinForm>(dir / "s.xml");
    TSkinForm& form = *created;
    open_.Add(std::move(created));
    // Must be set before LoadSkin, because compile errors and errors in creation code are reported
    // during opening and would otherwise not reach messages.
    form.showMessage = [this](const QString& text) { messages.push_back(text.toStdString()); };
    form.LoadSkin();
    form.ShowSkin();
    return form;
  }
  static std::string Text(const QLabel& label) { return label.text().toStdString(); }

  TempDir dir;
  TFormList open_;
  std::vector<std::string> messages;
};

// Sends a left press to the widget and the release to its window, so a test relying on onmouseup
// also shows that the window passes the release on to the pressed element. The release event
// carries NoButton as its held buttons, since Qt leaves out the button just let go.
void Press(QWidget& widget) {
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(widget.mapToGlobal(QPoint(2, 2))), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&widget, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(widget.mapToGlobal(QPoint(2, 2))),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(widget.window(), &release);
}

TEST_F(SkinScriptTest, CreationCodeAndMouseFunctionsChangeTheElements) {
  TSkinForm& form = Open(
      "<skin><window id=\"w\" background=\"pic.png\"/>"
      "<text id=\"t\" value=\"start\" left=\"1\"/>"
      "<image id=\"pic\" src=\"pic.png\" left=\"10\" onmousedown=\"t.value = 'down';\" "
      "onmouseup=\"t.value = t.value + ' up'; w.left = 7;\"/>"
      "<event oncreate=\"t.value = 'created';\"/></skin>");
  EXPECT_TRUE(messages.empty());
  // The oncreate code has already replaced "start" by the time Open returns.
  EXPECT_EQ(Text(form.Labels[0]), "created");
  Press(form.Images[0]);
  // The mouse-up code appends to what the mouse-down code wrote, so this text proves that both
  // ran, in that order, on the same label.
  EXPECT_EQ(Text(form.Labels[0]), "down up");
  EXPECT_EQ(form.x(), 7);
}

TEST_F(SkinScriptTest, EnterInATextAreaLeavesItsKeyForTheScript) {
  TSkinForm& form = Open(
      "<skin><window id=\"w\" background=\"pic.png\"/><text id=\"t\" value=\"\"/>"
      "<textarea id=\"m\" width=\"30\" height=\"10\" onkeydown=\"t.value = 'key ' + system.event.key;\"/></skin>");
  // Key_Return has to reach the script as 13, the carriage return code, and not as Qt's own much
  // larger key number.
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QApplication::sendEvent(&form.Memos[0], &enter);
  EXPECT_EQ(Text(form.Labels[0]), "key 13");
}

TEST_F(SkinScriptTest, TimersTickIntoTheScript) {
  TSkinForm& form = Open(
      "<skin><window id=\"w\" background=\"pic.png\"/><text id=\"t\" value=\"0\"/>"
      "<timer id=\"tick\" interval=\"1\" ontimer=\"t.value = 'ticked';\"/></skin>");
  // Timer events are delivered only while the event loop runs, so the test pumps it in slices of
  // at most 5 ms. It stops at the first tick, or after 300 ms so that a dead timer fails the test
  // instead of hanging it.
  QElapsedTimer clock;
  clock.start();
  while (Text(form.Labels[0]) != "ticked" && clock.elapsed() < 300) QApplication::processEvents(QEventLoop::AllEvents, 5);
  EXPECT_EQ(Text(form.Labels[0]), "ticked");
}

// A script problem is told with the Part's heading, the skin file, the line in it where
// the faulty code stands and the engine's reason.
struct ProblemCase {
  const char* name;
  const char* xml;
  const char* message;  // after the skin file's path
};

void PrintTo(const ProblemCase& problem, std::ostream* out) { *out << problem.name; }

// The fixture already derives from Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class SkinScriptProblemTest : public SkinScriptTest, public ::testing::WithParamInterface<ProblemCase> {};

TEST_P(SkinScriptProblemTest, NamesTheSkinLineAndTheReason) {
  Open(GetParam().xml);
  // One faulty script must give exactly one message, and the check has to stop the test here
  // because messages[0] is read next.
  ASSERT_EQ(messages.size(), 1u);
  std::string message = messages[0];
  const std::string path = dir / "s.xml";
  const std::size_t at = message.find(path);
  ASSERT_NE(at, std::string::npos) << message;
  // The temporary folder's path is not known when the table is written, so it is replaced by "S"
  // before the whole message is compared.
  message.replace(at, path.size(), "S");
  EXPECT_EQ(message, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Reports, SkinScriptProblemTest,
    ::testing::Values(
        ProblemCase{"SyntaxErrorInAnElementBody",
                    "<skin>\n<window id=\"w\"/>\n<image id=\"i\">\n<onmousedown>\nvar a = 1;\na = (;\n</onmousedown>\n"
                    "</image>\n</skin>",
                    "スクリプトをコンパイルできませんでした\n\nS:6\nSyntaxError: Line(6) => Text( ; )"},
        ProblemCase{"BodyCutShortAtItsEnd",
                    "<skin>\n<window id=\"w\"/>\n<timer id=\"t\">\n<ontimer>if (</ontimer>\n</timer>\n</skin>",
                    "スクリプトをコンパイルできませんでした\n\nS:4\nSyntaxError: Line(4) => Text( } )"},
        ProblemCase{"RuntimeErrorInCreationCode",
                    "<skin>\n<window id=\"w\"/>\n<event>\n<oncreate>\nvar a = 1;\n\na = missing + 1;</oncreate>\n</event>\n"
                    "</skin>",
                    "スクリプトの実行中にエラーが発生しました\n\nS:7\nException: ENameError(7) => undefined - missing"},
        ProblemCase{"ErrorInGeneratedLinesNamesOnlyTheFile",
                    "<skin><window id=\"w\"/><textarea id=\"m\" value=\"it's\"/></skin>",
                    "スクリプトをコンパイルできませんでした\n\nS\nSyntaxError: Line(8) => Text( s )"}),
    [](const ::testing::TestParamInfo<ProblemCase>& info) { return std::string(info.param.name); });

TEST_F(SkinScriptTest, ScriptThatDoesNotCompileStillShowsTheElements) {
  TSkinForm& form =
      Open("<skin><window id=\"w\" background=\"pic.png\"/><text id=\"t\" value=\"still here\" onmousedown=\"if (\"/></skin>");
  // The broken handler costs one message, but the label keeps its value from the XML and the
  // window still opens.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].starts_with("スクリプトをコンパイルできませんでした")) << messages[0];
  EXPECT_EQ(Text(form.Labels[0]), "still here");
  EXPECT_TRUE(form.isVisible());
}

TEST_F(SkinScriptTest, OnDestroyRunsBeforeTheSettingValuesAreSaved) {
  Open("<skin><window id=\"w\" background=\"pic.png\"/><setting id=\"note\" defaultvalue=\"hello\"/>"
       "<event ondestroy=\"note.value = 'bye';\"/></skin>");
  // Clearing the list destroys the form, which runs ondestroy and then saves. Were the order
  // reversed, the file would hold "hello". TearDown clears the list again, which finds it empty.
  open_.Clear();
  EXPECT_NE(testing::readFile(dir / "s_data.config").find("key=\"note.value\" value=\"bye\""), std::string::npos);
}

}  // namespace
}  // namespace tavolin
