/*
 * Drives whole skin windows through loading, input, menus, closing and storing, and checks script
 * calls, stored files and drawn pixels. Most tests write a small skin into a temporary directory,
 * open it with Open and send Qt events straight to its widgets. RecordingEngine notes the calls,
 * which the fixture keeps so that they can be read after the window is gone. Window state goes to
 * s.config and setting values to s_data.config, so a test destroys the form before it looks at
 * what destruction stores.
 */
#include "skin/skin_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>

#include <filesystem>

#include "platform/desktop_window.h"
#include "skin/skin_appearance.h"
#include "skin/skin_menu.h"
#include "skin/window_drag.h"
#include "skin/window_snapshot.h"
#include "support/temp_dir.h"

namespace tavolin {
namespace {

using testing::TempDir;
using testing::writeFile;
using Calls = std::vector<std::string>;

// Stands in for the script engine: records what the window asks of it.
class RecordingEngine : public TSkinEngine {
 public:
  RecordingEngine(Calls& calls, bool compiles) : calls_(calls), compiles_(compiles) {}
  bool Compile(const std::string&) override {
    calls_.push_back("compile");
    return compiles_;
  }
  void Run() override { calls_.push_back("run"); }
  // Notes the name, with the argument in brackets if there is one, as in "system_setKey(13)". The
  // note comes before the hook and the exception, so a call that fails is still in the list.
  void CallFunction(std::string_view name, std::string_view argument) override {
    calls_.push_back(std::string(name) + (argument.empty() ? "" : "(" + std::string(argument) + ")"));
    if (onCall) onCall(name);
    if (name == "picOnMouseUp" && failing) throw std::runtime_error("engine fault");
  }
  bool Busy() override { return busy; }
  bool failing = false;
  bool busy = false;
  // Runs in the middle of a script call, which lets a test act or look around while the window
  // waits for the engine.
  std::function<void(std::string_view)> onCall;

 private:
  Calls& calls_;
  bool compiles_;
};

class SkinFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The form owns the engine; engine_ is only a view of the one made last and is valid while its
    // form keeps it. The value of compiles is read when the engine is made, so a test must set it
    // before opening the skin.
    SetSkinEngineFactory([this](TSkinForm&) {
      auto engine = std::make_unique<RecordingEngine>(calls, compiles);
      engine_ = engine.get();
      return engine;
    });
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    picture.save(QString::fromStdString(dir / "pic.png"));
  }
  void TearDown() override { SetSkinEngineFactory(nullptr); }

  // Loads and shows a skin. Empty text keeps the skin file already there, which is how tests
  // reopen a window with its stores. The message hook records the text instead of opening a box
  // that would wait for the user. Calls made during loading are cleared, so a test sees only what
  // it causes itself.
  std::unique_ptr<TSkinForm> Open(const std::string& xml) {
    if (!xml.empty()) writeFile(Skin(), xml);
    auto form = std::make_unique<TSkinForm>(Skin());
    form->showMessage = [this](const QString& text) { messages.push_back(text.toStdString()); };
    // Only counts the request; the form stays alive until the test destroys it.
    form->onCloseRequested = [this] { closeRequests++; };
    form->LoadSkin();
    form->ShowSkin();
    calls.clear();
    return form;
  }
  std::string Skin() const { return dir / "s.xml"; }
  std::string Config() const { return testing::readFile(dir / "s.config"); }

  TempDir dir;
  Calls calls;
  bool compiles = true;
  std::vector<std::string> messages;
  int closeRequests = 0;
  RecordingEngine* engine_ = nullptr;
};

void Mouse(QWidget& widget, QEvent::Type type, QPoint local, Qt::MouseButton button = Qt::LeftButton) {
  // Qt reports the buttons still down after the event, so a release of the single button has none
  // held.
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
  QMouseEvent event(type, QPointF(local), QPointF(widget.mapToGlobal(local)), button, held, Qt::NoModifier);
  QApplication::sendEvent(&widget, &event);
}

void Key(QWidget& widget, int key) {
  // Return carries its text like a real key press; other keys are sent without text, as the
  // handlers get the key code.
  QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Return ? QStringLiteral("\r") : QString());
  QApplication::sendEvent(&widget, &event);
}

// Gives one picture with handlers and one without, and a label and a text area with their own. The
// bodies are not executed by the recording engine; what counts is whether they are present.
// Recorded names are the element id followed by the event, such as picOnMouseDown.
const char* kEventSkin =
    "<skin><window id=\"w\" background=\"pic.png\" onkeydown=\"k();\"/>"
    "<image id=\"pic\" src=\"pic.png\" onmousedown=\"a();\" onmouseup=\"b();\"/>"
    "<image id=\"plain\" src=\"pic.png\" left=\"20\"/>"
    "<text id=\"lab\" value=\"x\" onmouseenter=\"c();\"/>"
    "<textarea id=\"memo\" top=\"10\" width=\"30\" height=\"10\" onmousedown=\"d();\" onkeydown=\"e();\"/>"
    "<event ondestroy=\"gone();\"/></skin>";

TEST_F(SkinFormTest, LoadingCompilesAndRunsTheScriptOnce) {
  writeFile(Skin(), kEventSkin);
  // Built without Open, which would clear the two calls this test is about.
  TSkinForm form(Skin());
  form.LoadSkin();
  EXPECT_EQ(calls, (Calls{"compile", "run"}));
  EXPECT_TRUE(messages.empty());
}

TEST_F(SkinFormTest, ScriptThatDoesNotCompileLeavesTheWindowOpen) {
  compiles = false;
  auto form = Open(kEventSkin);
  // A script that fails to compile is reported once, with the path of the skin. The elements are
  // built all the same, and the window still stores its position when it is destroyed.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].starts_with("スクリプトをコンパイルできませんでした\n\n" + Skin())) << messages[0];
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->Images.size(), 2u);
  form.reset();
  EXPECT_NE(Config().find("Window.PosX"), std::string::npos);
}

TEST_F(SkinFormTest, PressOnAPictureCallsItThenDragsTheWindow) {
  auto form = Open(kEventSkin);
  form->move(100, 100);
  TExImageItem& pic = form->Images[0];
  // The picture lies at the window's corner, so the press is at 105, 105 on the screen. The move
  // to 25, 15 in the window is 125, 115 on the screen, a way of 20, 10, which takes the window to
  // 120, 110. The form gets the later events, yet the release still counts as the picture's.
  Mouse(pic, QEvent::MouseButtonPress, {5, 5});
  EXPECT_EQ(calls, (Calls{"picOnMouseDown"}));
  Mouse(*form, QEvent::MouseMove, {25, 15});
  EXPECT_EQ(form->pos(), QPoint(120, 110));
  Mouse(*form, QEvent::MouseButtonRelease, {25, 15});
  EXPECT_EQ(calls, (Calls{"picOnMouseDown", "picOnMouseUp"}));
}

TEST_F(SkinFormTest, AFaultInTheEngineLeavesTheWindowWorking) {
  auto form = Open(kEventSkin);
  // Makes the release handler throw. The exception must not leave the window's event handling, and
  // the second press shows that handlers are still called afterwards.
  engine_->failing = true;
  Mouse(form->Images[0], QEvent::MouseButtonPress, {5, 5});
  Mouse(*form, QEvent::MouseButtonRelease, {5, 5});
  Mouse(form->Images[0], QEvent::MouseButtonPress, {5, 5});
  EXPECT_EQ(calls, (Calls{"picOnMouseDown", "picOnMouseUp", "picOnMouseDown"}));
}

TEST_F(SkinFormTest, PictureWithoutHandlersStillDragsButATextAreaDoesNot) {
  auto form = Open(kEventSkin);
  form->move(100, 100);
  // The picture starts at x = 20, so the press is at 121, 101 on the screen. The move goes to 131,
  // 111, which shifts the window by 10 both ways.
  Mouse(form->Images[1], QEvent::MouseButtonPress, {1, 1});
  Mouse(*form, QEvent::MouseMove, {31, 11});
  Mouse(*form, QEvent::MouseButtonRelease, {31, 11});
  EXPECT_EQ(form->pos(), QPoint(110, 110));
  EXPECT_TRUE(calls.empty());

  TExMemoItem& memo = form->Memos[0];
  // Mouse events of a scrolling text widget arrive at its viewport, not at the widget itself.
  Mouse(*memo.viewport(), QEvent::MouseButtonPress, {2, 2});
  Mouse(*form, QEvent::MouseMove, {60, 60});
  EXPECT_EQ(form->pos(), QPoint(110, 110));
  EXPECT_EQ(calls, (Calls{"memoOnMouseDown"}));
}

TEST_F(SkinFormTest, KeysReachTheWindowFirstThenTheTextArea) {
  auto form = Open(kEventSkin);
  Key(form->Memos[0], Qt::Key_Return);
  // The key code is handed over ahead of each handler, so the text area's handler gets it again
  // after the window's. With the focus on the window itself, only the window's pair is called.
  EXPECT_EQ(calls, (Calls{"system_setKey(13)", "wOnKeyDown", "system_setKey(13)", "memoOnKeyDown"}));
  calls.clear();
  Key(*form, Qt::Key_A);
  EXPECT_EQ(calls, (Calls{"system_setKey(65)", "wOnKeyDown"}));
}

TEST_F(SkinFormTest, EnterCallsOnlyElementsWithABody) {
  auto form = Open(kEventSkin);
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(&form->Labels[0], &enter);
  // The second picture has no onmouseenter body, so this event must leave no call.
  QApplication::sendEvent(&form->Images[1], &enter);
  EXPECT_EQ(calls, (Calls{"labOnMouseEnter"}));
}

TEST_F(SkinFormTest, DoubleClickHidesTheWindow) {
  auto form = Open(kEventSkin);
  Mouse(*form->FormRgn, QEvent::MouseButtonDblClick, {3, 3});
  EXPECT_FALSE(form->isVisible());
}

TEST_F(SkinFormTest, PassThroughSilencesTheSurfaceButNotTextAreas) {
  auto form = Open(kEventSkin);
  // The command switches pass-through on and is no toggle; ClearThrough takes it back. While it is
  // on, a press on the surface neither calls a handler nor starts a drag.
  form->NThroughClick();
  form->NThroughClick();  // choosing it again keeps it on
  EXPECT_TRUE(form->Through());
  form->move(100, 100);
  Mouse(form->Images[0], QEvent::MouseButtonPress, {5, 5});
  Mouse(*form, QEvent::MouseMove, {40, 40});
  EXPECT_EQ(form->pos(), QPoint(100, 100));
  Mouse(*form->Memos[0].viewport(), QEvent::MouseButtonPress, {2, 2});
  EXPECT_EQ(calls, (Calls{"memoOnMouseDown"}));
  form->ClearThrough();
  EXPECT_FALSE(form->Menu().Action(TSkinMenuItem::Through)->isChecked());
  form.reset();
  // The cleared state is what gets stored, so the next opening does not start with pass-through
  // on.
  EXPECT_NE(Config().find("key=\"Through\" value=\"0\""), std::string::npos);
}

TEST_F(SkinFormTest, RightClickOnTheSurfaceOpensTheSkinMenuUnlessClicksPassThrough) {
  auto form = Open(kEventSkin);
  QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(2, 2), form->Labels[0].mapToGlobal(QPoint(2, 2)));
  // The menu opens without blocking, so its visibility can be checked straight after the event.
  QApplication::sendEvent(&form->Labels[0], &click);
  EXPECT_TRUE(form->Menu().isVisible());
  form->Menu().hide();
  form->NThroughClick();
  QApplication::sendEvent(&form->Labels[0], &click);
  EXPECT_FALSE(form->Menu().isVisible());
}

TEST_F(SkinFormTest, AWindowStaysWithinReachWhenRestoredOrSnapped) {
  // The stored place is far outside the screen. The window counts as within reach if at least 16
  // by 16 pixels of it lie in the usable area, so it need not be fully visible.
  writeFile(dir / "s.config",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><configuration><appSettings>"
            "<add key=\"Left\" value=\"-5000\"/><add key=\"Top\" value=\"4000\"/></appSettings></configuration>");
  auto form = Open(kEventSkin);
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  auto reachable = [&screen](const QRect& window) {
    const QRect shown = window & screen;
    return shown.width() >= 16 && shown.height() >= 16;
  };
  EXPECT_TRUE(reachable(form->geometry())) << form->x() << "," << form->y();
  form->NSnapClick();
  // Snapping installs this hook, which corrects the rectangle of a window being dragged. Without
  // the assertion a missing hook would end the test in an exception when called.
  ASSERT_TRUE(form->Drag().adjust);
  EXPECT_TRUE(reachable(form->Drag().adjust(QRect(screen.right() + 300, 20, 40, 30))));
}

TEST_F(SkinFormTest, TheOpacityMenuTicksTheWindowsOpacity) {
  auto form = Open("<skin><window id=\"w\" background=\"pic.png\" transparency=\"128\"/></skin>");
  // Opens the menu with a right click first, because the tick is brought up to date when the menu
  // opens. Transparency 128 of 255 is about 50 percent, so the item 50 is ticked.
  auto ticked = [&form] {
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(2, 2), form->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(form.get(), &click);
    form->Menu().hide();
    std::vector<int> tags;
    for (int tag = 10; tag <= 100; tag += 10) {
      if (form->Menu().OpacityAction(tag)->isChecked()) tags.push_back(tag);
    }
    return tags;
  };
  EXPECT_EQ(ticked(), std::vector<int>{50});
  form->NDoTransParent(100);
  EXPECT_EQ(ticked(), std::vector<int>{100});
}

TEST_F(SkinFormTest, WithoutATrayPassThroughIsNotOfferedNorRestored) {
  // The test makes sense only on a platform without a tray, so it stops here if there is one. The
  // stored value 1 must then be ignored.
  ASSERT_FALSE(platform::IsTrayAvailable());
  writeFile(dir / "s.config",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><configuration><appSettings>"
            "<add key=\"Through\" value=\"1\"/></appSettings></configuration>");
  auto form = Open(kEventSkin);
  EXPECT_FALSE(form->Through());
  EXPECT_FALSE(form->Menu().Action(TSkinMenuItem::Through)->isEnabled());
}

TEST_F(SkinFormTest, ClosingFromTheMenuRunsOnDestroyBeforeSaving) {
  auto form = Open(kEventSkin);
  // Starts as true so that the test also fails if OnDestroy is not called at all. The hook looks
  // for the file at the moment the destruction code runs.
  bool savedBeforeDestroy = true;
  engine_->onCall = [&](std::string_view name) {
    if (name == "OnDestroy") savedBeforeDestroy = std::filesystem::exists(dir / "s.config");
  };
  form->Menu().Action(TSkinMenuItem::Close)->trigger();
  QApplication::processEvents();
  EXPECT_EQ(closeRequests, 1);
  form.reset();  // what the shell does on the request
  EXPECT_EQ(calls, (Calls{"OnDestroy"}));
  EXPECT_FALSE(savedBeforeDestroy);
  EXPECT_TRUE(std::filesystem::exists(dir / "s.config"));
}

TEST_F(SkinFormTest, ThePlatformCloseCommandSkipsOnDestroy) {
  auto form = Open(kEventSkin);
  // The skin has an ondestroy body, but this way of closing drops it; the window's state is stored
  // nevertheless.
  form->close();
  QApplication::processEvents();
  EXPECT_EQ(closeRequests, 1);
  form.reset();
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(std::filesystem::exists(dir / "s.config"));
}

// A window to be destroyed gets no more events, whose calls would keep its script running;
// its destruction code still runs.
TEST_F(SkinFormTest, AWindowHeldForClosingRunsOnlyItsDestructionCode) {
  auto form = Open(kEventSkin);
  form->HoldScriptEvents();
  // Both ways into the script are tried, a press on the surface and a direct call. Neither may
  // reach the engine once events are held.
  Mouse(*form->Images[0].parentWidget(), QEvent::MouseButtonPress, QPoint(5, 5));
  form->CallScript("picOnMouseDown", "");
  form.reset();
  EXPECT_EQ(calls, (Calls{"OnDestroy"}));
}

// While the script runs (a dialog of it is open), the platform's close command waits for
// the call to return; no event starts another call meanwhile.
TEST_F(SkinFormTest, ThePlatformCloseCommandWaitsForARunningScript) {
  auto form = Open(kEventSkin);
  bool engineKept = false;
  // Plays a script that stays active: while picOnMouseDown runs, the engine claims to be busy, the
  // window is told to close and another call is tried. The engine must still exist and nothing may
  // be stored at that point. The check on the name limits this to the first call, and busy is
  // cleared before the call returns.
  engine_->onCall = [&](std::string_view name) {
    if (name != "picOnMouseDown") return;
    engine_->busy = true;
    form->close();
    QApplication::processEvents();
    form->CallScript("picOnMouseUp", "");
    engineKept = form->Engine != nullptr && !std::filesystem::exists(dir / "s.config");
    engine_->busy = false;
  };
  form->CallScript("picOnMouseDown", "");
  EXPECT_TRUE(engineKept);
  EXPECT_EQ(closeRequests, 0);
  for (int pass = 0; pass < 3; ++pass) QApplication::processEvents();  // the close, then its request
  EXPECT_EQ(closeRequests, 1);
  // The picOnMouseUp tried during the running call was dropped, not put off until later.
  EXPECT_EQ(calls, (Calls{"picOnMouseDown"}));
  // The form still exists here, so releasing the engine and writing the store belong to the close
  // itself and not to the destruction of the form.
  EXPECT_FALSE(form->Engine);
  EXPECT_TRUE(std::filesystem::exists(dir / "s.config"));
}

TEST_F(SkinFormTest, TimersCallOnlyWhenTheirBodyIsPresent) {
  auto form = Open("<skin><timer id=\"t\" interval=\"1\" ontimer=\"x();\"/><timer id=\"quiet\" interval=\"1\"/></skin>");
  // Waits for the first call, but gives up after 300 ms. The quiet timer has the same interval and
  // no body, so its name must not turn up in the list.
  QElapsedTimer clock;
  clock.start();
  while (calls.empty() && clock.elapsed() < 300) QApplication::processEvents(QEventLoop::AllEvents, 5);
  ASSERT_FALSE(calls.empty());
  for (const std::string& call : calls) EXPECT_EQ(call, "tOnTimer");
}

TEST_F(SkinFormTest, ConfigurationSurvivesCloseAndReopen) {
  {
    auto form = Open("<skin><window background=\"pic.png\"/></skin>");
    form->move(123, 45);
    // 50 percent of 255 is 127.5, which is cut to 127, the value expected in the file and after
    // reopening.
    form->NDoTransParent(50);
    form->NPinDesktopClick();
    form->NSnapClick();
    QFont font = form->font();
    font.setFamily("Noto Sans");
    font.setPointSize(15);
    font.setBold(true);
    // Answers the font question in place of a dialog; N5Click asks it and applies the font it
    // gets.
    form->chooseFont = [font](const QFont&) { return font; };
    form->N5Click();
  }
  // The block above has ended, so the form is destroyed and its configuration written.
  const std::string config = Config();
  for (const char* line : {"key=\"Transparency\" value=\"127\"", "key=\"PinToDesktop\" value=\"1\"",
                           "key=\"Snap\" value=\"1\"", "key=\"Window.PosX\" value=\"123\"",
                           "key=\"Font.Size\" value=\"15\"", "key=\"Font.Style\" value=\"1\"",
                           "key=\"Font.Color\" value=\"clBlack\""}) {
    EXPECT_NE(config.find(line), std::string::npos) << line;
  }
  auto form = Open("");
  EXPECT_EQ(form->pos(), QPoint(123, 45));
  EXPECT_TRUE(form->Look.alphaBlend);
  EXPECT_EQ(form->Look.alphaBlendValue, 127);
  EXPECT_NEAR(form->windowOpacity(), 127 / 255.0, 0.01);
  EXPECT_TRUE(form->PinnedToDesktop());
  EXPECT_TRUE(form->Menu().Action(TSkinMenuItem::PinToDesktop)->isChecked());
  EXPECT_TRUE(form->Snapping());
  EXPECT_EQ(form->font().pointSize(), 15);
  EXPECT_TRUE(form->font().bold());
  EXPECT_FALSE(form->Menu().OpacityAction(50)->isChecked());  // no item is checked at opening
  form->NDoTransParent(100);
  // Full opacity turns blending off altogether, so no 255 remains as an active blend value.
  EXPECT_FALSE(form->Look.alphaBlend);
  EXPECT_EQ(form->Look.alphaBlendValue, 255);
  EXPECT_TRUE(form->Menu().OpacityAction(100)->isChecked());
}

// A store that cannot be used fails the load with its file and line, and neither store is
// written: the good one keeps the user's position and font. An unparsable one is also kept
// aside, so a later write cannot lose it.
TEST_F(SkinFormTest, BrokenStoresFailTheLoadAndAreLeftAsTheyWere) {
  // line is where the error must be reported, and reason is a part of its text. An empty reason
  // matches whatever the parser says, since an empty text is found in any string. keptAside tells
  // whether a copy of the file is expected.
  struct Case {
    const char* name;
    const char* store;  // "s.config" or "s_data.config"
    std::string bytes;
    int line;
    const char* reason;
    bool keptAside;
  };
  const std::string entries = "<?xml version=\"1.0\"?>\n<configuration><appSettings>\n";
  const Case cases[] = {
      {"empty data store", "s_data.config", "", 1, "Document is empty", true},
      {"truncated data store", "s_data.config", entries + "<add key=\"p.value\" val", 3, "", true},
      {"garbage window store", "s.config", "\x01\x02garbage", 1, "", true},
      {"colour that is none", "s.config", entries + "<add key=\"Left\" value=\"5\"/>\n<add key=\"Font.Color\" value=\"zz\"/>"
                                          "</appSettings></configuration>", 4, "Font.Color 'zz' is not a colour", false},
      {"enciphered value not Base64", "s_data.config", entries + "\n<add key=\"p.value\" value=\"plain text\"/>"
                                                       "</appSettings></configuration>", 4, "stored value of setting 'p'", false},
  };
  const std::string goodWindow = "<configuration><appSettings><add key=\"Left\" value=\"77\"/></appSettings></configuration>";
  const std::string goodData = "<configuration><appSettings><add key=\"p.value\" value=\"\"/></appSettings></configuration>";
  writeFile(Skin(), "<skin><window background=\"pic.png\"/><setting id=\"p\" cryptography=\"true\"/></skin>");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Copies left by an earlier case would spoil the count at the end.
    for (const auto& entry : std::filesystem::directory_iterator(dir.str())) {
      if (entry.path().string().find(".broken-") != std::string::npos) std::filesystem::remove(entry.path());
    }
    writeFile(dir / "s.config", goodWindow);
    writeFile(dir / "s_data.config", goodData);
    // Both stores were just written in good form, so exactly one of them is bad in each case.
    writeFile(dir / c.store, c.bytes);
    {
      // The block destroys the form before the files are compared, because destruction is when a
      // window normally writes its stores. After a failed load it must not.
      TSkinForm form(Skin());
      try {
        form.LoadSkin();
        ADD_FAILURE() << "loaded";
      } catch (const FileLineError& error) {
        EXPECT_EQ(error.fileName(), dir / c.store);
        EXPECT_EQ(error.line(), c.line);
        EXPECT_NE(error.reason().find(c.reason), std::string::npos) << error.reason();
        EXPECT_EQ(error.reason().find("a copy is kept as") != std::string::npos, c.keptAside) << error.reason();
      }
    }
    EXPECT_EQ(testing::readFile(dir / c.store), c.bytes);
    EXPECT_EQ(testing::readFile(dir / "s.config"), std::string(c.store) == "s.config" ? c.bytes : goodWindow);
    int copies = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.str())) {
      // The slash binds tighter than the plus, so this is the full path of the store with the
      // ending added. Only names that begin with it count as copies.
      if (entry.path().string().find(dir / c.store + ".broken-") != 0) continue;
      ++copies;
      EXPECT_EQ(testing::readFile(entry.path().string()), c.bytes);
    }
    EXPECT_EQ(copies, c.keptAside ? 1 : 0);
  }
}

// Stored on a screen that is not there now: shown on the nearest one, stored unchanged, so
// that it comes back when that screen does.
TEST_F(SkinFormTest, APlaceOnAScreenThatIsGoneIsKept) {
  writeFile(dir / "s.config",
            "<configuration><appSettings><add key=\"Window.PosX\" value=\"5000\"/>"
            "<add key=\"Window.PosY\" value=\"100\"/><add key=\"Window.Screen\" value=\"GONE\"/>"
            "</appSettings></configuration>");
  {
    // The stored place lies on a screen that is not connected. The window must fit into the
    // primary screen while shown, yet the block's end has to store 5000 and the old screen name
    // again.
    auto form = Open("<skin><window background=\"pic.png\"/></skin>");
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(form->geometry()));
  }
  EXPECT_NE(Config().find("key=\"Window.PosX\" value=\"5000\""), std::string::npos) << Config();
  EXPECT_NE(Config().find("key=\"Window.Screen\" value=\"GONE\""), std::string::npos) << Config();

  {
    auto form = Open("");
    form->move(20, 30);
  }
  // Moved: the screen it is on now is its home (the offscreen platform's screen has no name).
  EXPECT_NE(Config().find("key=\"Window.PosX\" value=\"20\""), std::string::npos) << Config();
  EXPECT_EQ(Config().find("GONE"), std::string::npos) << Config();
}

TEST_F(SkinFormTest, MenuItemsFollowTheSkin) {
  // The two skins differ in both respects: the first has a setting and an ordinary window, the
  // second has no setting and uses per-pixel alpha. The first form goes before the second opens
  // because both use the same files.
  auto plain = Open("<skin><window background=\"pic.png\"/><setting id=\"s\" type=\"editbox\"/></skin>");
  EXPECT_TRUE(plain->Menu().Action(TSkinMenuItem::General)->isEnabled());
  EXPECT_TRUE(plain->Menu().Action(TSkinMenuItem::Transparency)->isEnabled());
  plain.reset();
  auto layered = Open("<skin><window background=\"pic.png\" layermode=\"true\"/></skin>");
  EXPECT_FALSE(layered->Menu().Action(TSkinMenuItem::General)->isEnabled());
  EXPECT_FALSE(layered->Menu().Action(TSkinMenuItem::Transparency)->isEnabled());
}

TEST_F(SkinFormTest, ColourKeyFollowsWhatTheWindowDraws) {
  // Without a background picture the window shows little but its text, so the mask is about as
  // wide as the narrow "i". The longer text must widen it by more than 20 pixels, or the new
  // letters would be cut off.
  auto form = Open("<skin><window width=\"120\" height=\"30\"/><text value=\"i\" left=\"2\" top=\"2\"/></skin>");
  const int before = form->mask().boundingRect().width();
  ASSERT_GT(before, 0);
  TExLabelItem& label = form->Labels[0];
  label.setText(QStringLiteral("WWWWWWWW"));
  label.Refit();
  // The mask follows the drawing, so the event loop gets a few rounds to repaint first.
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_GT(form->mask().boundingRect().width(), before + 20);
}

// A 32-bit background with a soft left edge and one pure black pixel.
void WriteSoftBackground(const std::string& path) {
  QImage picture(20, 10, QImage::Format_ARGB32);
  picture.fill(qRgba(255, 255, 255, 255));
  // The alpha of 100 in the first column is the soft edge that the tests look for in the shown
  // image.
  for (int y = 0; y < 10; ++y) picture.setPixel(0, y, qRgba(255, 255, 255, 100));
  picture.setPixel(10, 5, qRgba(0, 0, 0, 255));
  picture.save(QString::fromStdString(path));
}

TEST_F(SkinFormTest, PerPixelAlphaKeepsSoftEdgesAndListedColours) {
  WriteSoftBackground(dir / "soft.png");
  // The list gives black the alpha 0, so the single black pixel turns fully transparent, while the
  // edge keeps its 100 and the rest its 255. The text area is not shown in this mode.
  auto form = Open(
      "<skin><window background=\"soft.png\" layermode=\"true\" coloralpha=\"[#000000=0]\"/>"
      "<textarea id=\"m\" value=\"x\"/></skin>");
  const QImage shown = ShownImage(*form);
  ASSERT_EQ(shown.size(), QSize(20, 10));
  EXPECT_EQ(qAlpha(shown.pixel(0, 3)), 100);
  EXPECT_EQ(qAlpha(shown.pixel(5, 3)), 255);
  EXPECT_EQ(qAlpha(shown.pixel(10, 5)), 0);
  EXPECT_FALSE(form->Memos[0].isVisible());
}

TEST_F(SkinFormTest, PerPixelAlphaWithoutBackgroundShowsNothing) {
  // The size comes from the attributes, since there is no picture to take it from. The text does
  // not show either.
  auto form = Open("<skin><window layermode=\"true\" width=\"30\" height=\"20\"/><text value=\"x\"/></skin>");
  const QImage shown = ShownImage(*form);
  ASSERT_EQ(shown.size(), QSize(30, 20));
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) ASSERT_EQ(qAlpha(shown.pixel(x, y)), 0) << x << "," << y;
  }
}

TEST_F(SkinFormTest, PerPixelAlphaDrawsHiddenPicturesAndRedrawsTextsWithANewFont) {
  WriteSoftBackground(dir / "soft.png");
  QImage blue(4, 4, QImage::Format_RGB32);
  blue.fill(Qt::blue);
  blue.save(QString::fromStdString(dir / "blue.png"));
  // The picture covers x 14 to 17 and y 0 to 3, so pixel 15, 1 lies inside it and must be blue
  // although the image is marked as not visible.
  auto form = Open(
      "<skin><window background=\"soft.png\" layermode=\"true\"/>"
      "<image src=\"blue.png\" left=\"14\" visible=\"false\"/>"
      "<text value=\"WW\" left=\"1\"/></skin>");
  const QImage before = ShownImage(*form);
  EXPECT_EQ(before.pixel(15, 1), qRgba(0, 0, 255, 255));
  QFont big = form->font();
  big.setPixelSize(9);
  form->chooseFont = [big](const QFont&) { return big; };
  form->N5Click();
  // Only the font has changed between the two images, so a difference means the text was drawn
  // again.
  EXPECT_NE(ShownImage(*form), before);
}

// On a colour-keyed window every text pixel is either cut out or the text's own colour:
// a smoothed edge would be neither and show as a key-coloured fringe, also after the
// font has been changed.
TEST_F(SkinFormTest, KeyedTextHasNoHalfBlendedPixels) {
  auto form = Open(
      "<skin><window id=\"w\" width=\"160\" height=\"60\" fontcolor=\"#FFFFFF\"/>"
      "<text id=\"t\" value=\"Ragged &amp; round\" left=\"4\" top=\"4\" fontsize=\"14\"/></skin>");
  form->chooseFont = [](const QFont&) { return std::optional<QFont>(QFont(QStringLiteral("Sans"), 18)); };
  // Counts the pixels that are neither the key colour 0xFF00FF nor the white of the text. The
  // alpha byte is set first, so that only the colour is compared. Pending events are handled
  // before the picture is taken, so that it shows the latest font.
  auto halfBlended = [&form] {
    QApplication::processEvents();
    const QImage shown = form->grab().toImage();
    int count = 0;
    for (int y = 0; y < shown.height(); ++y) {
      for (int x = 0; x < shown.width(); ++x) {
        const QRgb pixel = shown.pixel(x, y) | 0xFF000000;
        if (pixel != 0xFFFF00FF && pixel != 0xFFFFFFFF) ++count;
      }
    }
    return count;
  };
  EXPECT_EQ(halfBlended(), 0);
  form->N5Click();
  QFont script = form->Labels[0].font();
  // PreferDefault clears a strategy that forbids smoothing, so the label gets a font that would be
  // smoothed if drawn as it is. The count must still be 0.
  script.setStyleStrategy(QFont::PreferDefault);
  script.setPointSize(16);
  form->Labels[0].setFont(script);  // as a script's font change does
  form->update();
  EXPECT_EQ(halfBlended(), 0);
}

}  // namespace
}  // namespace tavolin
