/*
 * Drives the shell, TMainForm, with services supplied by the fixture: its windows are fakes that
 * write to a WindowLog, errors are collected in a list and quitting is merely counted.
 * Configuration files, skin paths and Qt's event loop are real. A typical test writes a
 * configuration, builds a shell, lets FormCreate open the recorded skins, acts, and compares the
 * log and the file left on disk. Many tests are about timing, that is, which parts of a close or
 * an exit happen at once and which wait for the event loop.
 */
#include "app/main_form.h"

#include <filesystem>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>

#include "app/autostart.h"
#include "app/log_book.h"
#include "app/menu_captions.h"
#include "app/relative_path.h"
#include "support/temp_dir.h"

namespace tavolin {
namespace {

using testing::readFile;
using testing::TempDir;
using testing::writeFile;

// Records what the shell asks of its skin windows; a path containing "broken" fails to load.
struct WindowLog {
  std::vector<std::string> loaded;
  std::vector<std::string> destroyed;
  std::string configFile;
  // Turns true when a window is destroyed while the file exists, so it proves something only in a
  // test that starts without a configuration.
  bool configWrittenBeforeTeardown = false;
  // What every fake window answers in ScriptRunning, so that a test can make all of them busy at
  // once.
  bool running = false;
  bool held = false;
  // Runs at the end of each successful LoadSkin and lets a test step in while the shell is still
  // starting up.
  std::function<void()> onLoad;
  std::vector<std::pair<std::string, TStackingLayer>> layers;
  int throughCleared = 0;
};

// Stands in for a skin window and keeps only its path and a reference to the log. The log is a
// fixture member and the shells are locals of the test bodies, so the log outlives every window
// that writes to it on destruction.
class FakeSkinWindow : public TSkinWindow {
 public:
  FakeSkinWindow(std::string path, WindowLog& log) : path_(std::move(path)), log_(log) {}
  ~FakeSkinWindow() override {
    log_.destroyed.push_back(path_);
    if (std::filesystem::exists(log_.configFile)) log_.configWrittenBeforeTeardown = true;
  }
  const std::string& SkinFileName() const override { return path_; }
  void LoadSkin() override {
    // Throws before the path is recorded, so `loaded` lists successes only. The destructor still
    // records the failed window in `destroyed`.
    if (path_.find("broken") != std::string::npos) throw std::runtime_error("bad skin");
    log_.loaded.push_back(path_);
    if (log_.onLoad) log_.onLoad();
  }
  void ShowSkin() override {}
  void SetSkinVisible(bool) override {}
  void SetStackingLayer(TStackingLayer layer) override { log_.layers.emplace_back(path_, layer); }
  void SetSkinMenuEnabled(bool) override {}
  void ClearThrough() override { ++log_.throughCleared; }
  bool ScriptRunning() const override { return log_.running; }
  void HoldScriptEvents() override { log_.held = true; }

 private:
  std::string path_;
  WindowLog& log_;
};

class MainFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log.configFile = dir / "tavolin.config";
    // The files must exist because the shell looks for them on disk. The fake windows never read
    // their content.
    for (const char* skin : {"skin/a/a.xml", "skin/b/b.xml", "skin/c/c.xml", "skin/welcome/welcome.xml"}) {
      writeFile(dir / skin, "<skin/>");
    }
  }

  // Builds a shell over the temporary directory. `autostart` is looked at during this call and has
  // to be set before it, while `tray` and `onQuit` are read when the shell uses the service and
  // may change later. The services capture the fixture, so the shell must not outlive it.
  std::unique_ptr<TMainForm> Shell() {
    TShellServices services;
    services.createWindow = [this](const std::string& path) { return std::make_unique<FakeSkinWindow>(path, log); };
    services.showError = [this](const std::string& message) { errors.push_back(message); };
    services.showAbout = [] {};
    services.quit = [this] {
      ++quits;
      if (onQuit) onQuit();
    };
    services.fileExists = [](const std::string& path) { return std::filesystem::is_regular_file(path); };
    services.trayAvailable = [this] { return tray; };
    // Without an entry both autostart services stay unset.
    if (autostart) {
      services.autostartEnabled = [this] { return autostart->Enabled(); };
      services.setAutostart = [this](bool on) { autostart->Set(on); };
    }
    return std::make_unique<TMainForm>(TBaseDirectory{dir.str(), dir / "tavolin.config"}, services);
  }
  void WriteConfig(const std::string& entries) {
    writeFile(dir / "tavolin.config", "<configuration><appSettings>" + entries + "</appSettings></configuration>");
  }

  TempDir dir;
  WindowLog log;
  std::vector<std::string> errors;
  int quits = 0;
  std::function<void()> onQuit;
  bool tray = true;
  const TAutostart* autostart = nullptr;
};

TEST_F(MainFormTest, ReopensStoredSkinsAndRecordsThemAtExit) {
  WriteConfig(
      "<add key=\"Window1\" value=\"skin/a/a.xml\"/><add key=\"Window3\" value=\"skin/c/c.xml\"/>"
      "<add key=\"TopMost\" value=\"1\"/>");
  {
    auto shell = Shell();
    shell->FormCreate();
    EXPECT_EQ(log.loaded, std::vector<std::string>{dir / "skin/a/a.xml"});  // stops at the missing Window2
    EXPECT_TRUE(shell->TopMostItem().isChecked());
    ASSERT_EQ(log.layers.size(), 1u);
    EXPECT_EQ(log.layers[0].second, TStackingLayer::TopMost);
    EXPECT_TRUE(shell->SkinItem().isEnabled());
    // The failed window is destroyed straight away, which is why it comes first in the `destroyed`
    // list checked below, and it takes no place among the recorded skins: b becomes Window2.
    shell->OpenSkin("/elsewhere/broken.xml");
    shell->OpenSkin(dir / "skin/b/b.xml");
    shell->actExitExecute();
    // No event is processed in between: with no script running and no dialog open, the exit is
    // complete when the call returns.
    EXPECT_EQ(quits, 1);
  }
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], std::string(captions::kBrokenSkin) + "\n\nbad skin");
  EXPECT_EQ(log.destroyed,
            (std::vector<std::string>{"/elsewhere/broken.xml", dir / "skin/a/a.xml", dir / "skin/b/b.xml"}));
  TSetting saved(dir / "tavolin.config");
  EXPECT_EQ(saved.ReadValue("Window1"), "skin/a/a.xml");
  EXPECT_EQ(saved.ReadValue("Window2"), "skin/b/b.xml");
  EXPECT_EQ(saved.ReadValue("Window3"), "skin/c/c.xml");  // survives: two skins were open
  EXPECT_EQ(saved.ReadValue("TopMost"), "1");
}

TEST_F(MainFormTest, FirstStartOpensTheWelcomeSkinAndExitRewritesAllKeys) {
  auto shell = Shell();
  shell->FormCreate();
  EXPECT_EQ(log.loaded, std::vector<std::string>{dir / "skin/welcome/welcome.xml"});
  shell->OpenSkin("/opt/other/x.xml");
  shell->actExitExecute();
  EXPECT_EQ(shell->AppConfig().Store().ReadValue("Window1"), "skin/welcome/welcome.xml");
  // A skin outside the base directory is stored as a relative path too. Its text depends on where
  // the temporary directory lies, so it is computed rather than written out.
  EXPECT_EQ(shell->AppConfig().Store().ReadValue("Window2"),
            RelativeSkinPath(dir.str(), "/opt/other/x.xml"));
}

TEST_F(MainFormTest, WithoutTrayAnEmptyConfigurationStillOpensAWindow) {
  for (bool trayAvailable : {true, false}) {
    SCOPED_TRACE(trayAvailable);
    // The one recorded skin cannot load, so start-up ends with no window. With a tray icon the
    // program can still be reached and that is accepted; without one a window has to open all the
    // same.
    WriteConfig("<add key=\"Window1\" value=\"skin/broken.xml\"/>");
    tray = trayAvailable;
    log.loaded.clear();
    auto shell = Shell();
    shell->FormCreate();
    EXPECT_EQ(log.loaded.size(), trayAvailable ? 0u : 1u);
  }
}

TEST_F(MainFormTest, SkinMenuChecksOpenSkinsAndTogglesThem) {
  WriteConfig("<add key=\"Window1\" value=\"skin/b/b.xml\"/>");
  auto shell = Shell();
  shell->FormCreate();
  QMenu menu;
  // A hidden first entry that must survive the filling of the menu. The count is 5 after the
  // second filling as well, so the skin entries are replaced rather than added again.
  menu.addAction(QString())->setVisible(false);
  shell->actSkinExecute(menu);
  QList<QAction*> items = menu.actions();
  ASSERT_EQ(items.size(), 5);  // placeholder + four skins
  EXPECT_EQ(items[1]->text(), "a");
  EXPECT_EQ(items[2]->text(), "b");
  EXPECT_EQ(items[2]->statusTip().toStdString(), dir / "skin/b/b.xml");
  EXPECT_TRUE(items[2]->isChecked());
  EXPECT_FALSE(items[1]->isChecked());
  items[2]->trigger();  // closes b once the click is over
  EXPECT_EQ(shell->SkinList().size(), 1u);
  QCoreApplication::processEvents();
  EXPECT_EQ(shell->SkinList().size(), 0u);
  items[1]->trigger();  // opens a
  shell->actSkinExecute(menu);
  // `items` is a copy of the earlier list, so it has to be fetched again after the menu is
  // refilled.
  items = menu.actions();
  ASSERT_EQ(items.size(), 5);
  EXPECT_TRUE(items[1]->isChecked());
  EXPECT_FALSE(items[2]->isChecked());
}

TEST_F(MainFormTest, TopMostAndPassThroughApplyToEveryWindow) {
  WriteConfig("<add key=\"Window1\" value=\"skin/a/a.xml\"/><add key=\"Window2\" value=\"skin/b/b.xml\"/>");
  auto shell = Shell();
  shell->FormCreate();
  shell->NTopMostClick();
  EXPECT_EQ(shell->AppConfig().Store().ReadValue("TopMost"), "1");
  shell->NTopMostClick();
  EXPECT_EQ(shell->AppConfig().Store().ReadValue("TopMost"), "0");
  using Layer = std::pair<std::string, TStackingLayer>;
  // Two clicks on two windows make four records, window by window within each click. None comes
  // from FormCreate, since this configuration holds no TopMost.
  EXPECT_EQ(log.layers, (std::vector<Layer>{{dir / "skin/a/a.xml", TStackingLayer::TopMost},
                                            {dir / "skin/b/b.xml", TStackingLayer::TopMost},
                                            {dir / "skin/a/a.xml", TStackingLayer::Normal},
                                            {dir / "skin/b/b.xml", TStackingLayer::Normal}}));
  shell->NNoThroughClick();
  EXPECT_EQ(log.throughCleared, 2);
}

TEST_F(MainFormTest, AutostartSwitchFollowsTheEntryOnDisk) {
  const TAutostart entry(dir / "autostart/tavolin.desktop", {"tavolin"});
  autostart = &entry;
  auto shell = Shell();
  shell->FormCreate();
  QAction* item = shell->AutostartItem();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text().toStdString(), captions::kAutostart);
  item->trigger();
  EXPECT_TRUE(entry.Enabled());
  EXPECT_TRUE(item->isChecked());
  // Removed behind the shell's back (session settings): the menu shows it when it opens.
  std::filesystem::remove(dir / "autostart/tavolin.desktop");
  // Emitting the signal stands for the user opening the tray menu, the moment at which the check
  // is brought in line with the disk.
  emit shell->TrayMenu().aboutToShow();
  EXPECT_FALSE(item->isChecked());
  item->trigger();
  item->trigger();
  EXPECT_FALSE(entry.Enabled());
  EXPECT_FALSE(item->isChecked());
  EXPECT_TRUE(errors.empty());

  std::filesystem::remove_all(dir / "autostart");
  writeFile(dir / "autostart", "a file where the folder should be");
  // The folder cannot be created where a plain file stands, so switching on fails. The error goes
  // to showError, and the item falls back to unchecked although the click had just toggled it.
  item->trigger();
  EXPECT_FALSE(item->isChecked());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("autostart"), std::string::npos);
}

TEST_F(MainFormTest, BrokenConfigurationReachesTheCaller) {
  writeFile(dir / "tavolin.config", "<configuration><appSettings>");
  auto shell = Shell();
  // The parse error leaves FormCreate as an exception instead of going to showError, so the caller
  // decides what to do about it.
  EXPECT_THROW(shell->FormCreate(), XmlParseError);
  // An exit asked for now (a log-out while the error is shown) writes nothing.
  shell->actExitExecute();
  EXPECT_EQ(quits, 1);
  // Destroying the shell before the comparison also catches a write made by its destructor. The
  // damaged file must stay as it is, or the user's entries would be lost.
  shell.reset();
  EXPECT_EQ(readFile(dir / "tavolin.config"), "<configuration><appSettings>");
}

// Exit tears every skin down, in list order, before the configuration is written.
TEST_F(MainFormTest, ExitTearsTheSkinsDownBeforeWritingTheConfiguration) {
  auto shell = Shell();
  shell->FormCreate();
  shell->OpenSkin(dir / "skin/a/a.xml");
  shell->actExitExecute();
  EXPECT_TRUE(shell->Exited());
  EXPECT_EQ(log.destroyed, (std::vector<std::string>{dir / "skin/welcome/welcome.xml", dir / "skin/a/a.xml"}));
  EXPECT_FALSE(log.configWrittenBeforeTeardown);
  EXPECT_EQ(TSetting(dir / "tavolin.config").ReadValue("Window2"), "skin/a/a.xml");
}

// A window whose script is still running (a dialog is open in it) is destroyed only once
// the call has returned, whether it is closed or the program exits.
TEST_F(MainFormTest, WindowsWithARunningScriptAreDestroyedWhenItReturns) {
  auto shell = Shell();
  shell->FormCreate();
  log.running = true;
  shell->CloseSkin(&shell->SkinList()[0]);
  shell->actExitExecute();
  // Events run for 100 ms so that a destruction merely put off to the event loop would show up.
  // The second loop uses the same clock and gives up at 2000 ms.
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < 100) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_TRUE(log.destroyed.empty());
  EXPECT_TRUE(log.held) << "a timer must not keep the script running";
  EXPECT_EQ(quits, 0);
  // Nothing tells the shell that the script has returned: it has to ask ScriptRunning again by
  // itself while events are processed.
  log.running = false;
  while (quits == 0 && waited.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  // The window was closed and then caught by the exit as well, yet it is destroyed once.
  EXPECT_EQ(log.destroyed, std::vector<std::string>{dir / "skin/welcome/welcome.xml"});
  EXPECT_EQ(quits, 1);
}

TEST_F(MainFormTest, ReloadKeepsTheSkinsPlaceInTheList) {
  WriteConfig("<add key=\"Window1\" value=\"skin/a/a.xml\"/><add key=\"Window2\" value=\"skin/b/b.xml\"/>"
              "<add key=\"Window3\" value=\"skin/c/c.xml\"/>");
  auto shell = Shell();
  shell->FormCreate();
  shell->ReloadSkin(dir / "skin/b/b.xml");
  EXPECT_EQ(log.destroyed, std::vector<std::string>{dir / "skin/b/b.xml"});
  // The new window takes the second place instead of going to the end. List order decides the
  // Window1, Window2 numbering at exit, so a reload must not shuffle it.
  EXPECT_EQ(shell->SkinList().SkinFileNames(),
            (std::vector<std::string>{dir / "skin/a/a.xml", dir / "skin/b/b.xml", dir / "skin/c/c.xml"}));
}

// A window whose scale changed asks to be built again: the shell reloads it in its place.
TEST_F(MainFormTest, AWindowAskingToBeBuiltAgainIsReloaded) {
  WriteConfig("<add key=\"Window1\" value=\"skin/a/a.xml\"/><add key=\"Window2\" value=\"skin/b/b.xml\"/>");
  auto shell = Shell();
  shell->FormCreate();
  // Calls the handler that the shell installed, as the window would. The handler leads to the
  // destruction of the window calling it, so the test lets events run before it looks at the
  // result.
  shell->SkinList()[0].onReloadRequested();
  QCoreApplication::processEvents();
  EXPECT_EQ(log.destroyed, std::vector<std::string>{dir / "skin/a/a.xml"});
  EXPECT_EQ(shell->SkinList().SkinFileNames(), (std::vector<std::string>{dir / "skin/a/a.xml", dir / "skin/b/b.xml"}));
}

TEST_F(MainFormTest, ReloadOfABrokenVersionKeepsTheRunningOne) {
  WriteConfig("<add key=\"Window1\" value=\"skin/a/a.xml\"/>");
  auto shell = Shell();
  shell->FormCreate();
  writeFile(dir / "skin/a/a.xml", "<skin><window id=\"w\" width=\"wide\"/></skin>");
  // The log book is shared by all tests of the process, so the new entry is counted from here.
  const std::size_t logged = TLogBook::Instance().Entries().size();
  // The fake window would accept this file, as it looks at nothing but the path. The complaint
  // about `width` must therefore come from a check of the file made before the running window is
  // given up.
  shell->ReloadSkin(dir / "skin/a/a.xml");
  EXPECT_TRUE(log.destroyed.empty());
  ASSERT_EQ(TLogBook::Instance().Entries().size(), logged + 1);
  const TLogEntry& entry = TLogBook::Instance().Entries().back();
  EXPECT_EQ(entry.level, LogLevel::Error);
  EXPECT_EQ(entry.text, dir / "skin/a/a.xml" + ":1: error: \"width\": 'wide' is not a valid integer value");
}

TEST_F(MainFormTest, AutoReloadSwitchIsStoredAndOnForAuthors) {
  {
    auto shell = Shell();
    shell->FormCreate();
    EXPECT_FALSE(shell->AutoReloadItem().isChecked());
    shell->AutoReloadItem().trigger();
  }
  // No exit was asked for, so storing the switch does not depend on actExitExecute.
  EXPECT_NE(readFile(dir / "tavolin.config").find("key=\"AutoReload\" value=\"1\""), std::string::npos);
  auto author = Shell();
  // Removes the stored AutoReload before FormCreate reads the file, leaving author mode as the
  // only reason for the item to be checked.
  WriteConfig("");
  author->SetAuthorMode(true);
  author->FormCreate();
  EXPECT_TRUE(author->AutoReloadItem().isChecked());
}

// 終了 in a skin window's menu: the window goes once its menu's handler has returned.
TEST_F(MainFormTest, ExitFromASkinsMenuWaitsForTheMenuHandler) {
  auto shell = Shell();
  shell->FormCreate();
  shell->SkinList()[0].onExitRequested();
  EXPECT_TRUE(log.destroyed.empty());
  QCoreApplication::processEvents();
  EXPECT_EQ(log.destroyed, std::vector<std::string>{dir / "skin/welcome/welcome.xml"});
  EXPECT_EQ(quits, 1);
}

// A signal while the start-up opens its skins: the skins not opened yet stay recorded.
TEST_F(MainFormTest, AnExitDuringStartUpKeepsTheSkinsNotOpenedYet) {
  WriteConfig("<add key=\"Window1\" value=\"skin/a/a.xml\"/><add key=\"Window2\" value=\"skin/b/b.xml\"/>");
  {
    auto shell = Shell();
    // Fires inside the loading of a, while FormCreate still has b to open. The exit request stops
    // the remaining skins, so `loaded` holds a alone.
    log.onLoad = [&] { shell->actExitExecute(); };
    shell->FormCreate();
    // The handler refers to the local `shell` and must not remain set once that is gone.
    log.onLoad = nullptr;
    QElapsedTimer waited;  // the exit waits until the start-up is done
    waited.start();
    while (!shell->Exited() && waited.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(log.loaded, std::vector<std::string>{dir / "skin/a/a.xml"});
    EXPECT_TRUE(shell->Exited());
  }
  TSetting saved(dir / "tavolin.config");
  EXPECT_EQ(saved.ReadValue("Window1"), "skin/a/a.xml");
  // b was never in the open list, so writing that list alone would have lost it.
  EXPECT_EQ(saved.ReadValue("Window2"), "skin/b/b.xml");
}

// The session manager's quit at log-out takes the same way out as 終了.
TEST_F(MainFormTest, APlatformQuitTearsTheSkinsDown) {
  auto shell = Shell();
  shell->FormCreate();
  QEvent quit(QEvent::Quit);
  // sendEvent delivers the event before it returns, so the teardown can be checked without
  // processing events.
  QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
  EXPECT_EQ(log.destroyed, std::vector<std::string>{dir / "skin/welcome/welcome.xml"});
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(TSetting(dir / "tavolin.config").ReadValue("Window1"), "skin/welcome/welcome.xml");
}

// An exit asked for inside a dialog's event loop (the font dialog of a skin's menu) waits
// until the loop has ended: the code that opened the dialog returns into its window.
TEST_F(MainFormTest, NoWindowIsDestroyedInsideADialogsEventLoop) {
  auto shell = Shell();
  shell->FormCreate();
  // Plays the application's main loop. The dialog's loop runs nested in it, the exit is requested
  // inside that inner loop, and 100 ms later the windows must still be there. Only after the
  // dialog quits may the teardown go ahead.
  QEventLoop program;
  // Starts as true so that the test fails if the timer inside the dialog never runs.
  bool destroyedInDialog = true;
  QTimer::singleShot(0, [&] {
    QEventLoop dialog;
    QTimer::singleShot(0, [&] { shell->actExitExecute(); });
    QTimer::singleShot(100, [&] {
      destroyedInDialog = !log.destroyed.empty();
      dialog.quit();
    });
    dialog.exec();
  });
  // Ends the loop if the shell never quits, so the test fails on the count of `quits` instead of
  // hanging.
  QTimer::singleShot(2000, &program, &QEventLoop::quit);
  onQuit = [&] { program.quit(); };
  program.exec();
  EXPECT_FALSE(destroyedInDialog);
  EXPECT_EQ(log.destroyed, std::vector<std::string>{dir / "skin/welcome/welcome.xml"});
  EXPECT_EQ(quits, 1);
}

// A broken skin at start-up must not hold back the skins after it, and its text (UTF-8)
// must reach the box as it is.
TEST(DesktopShellServices, ErrorsAreShownAsWrittenWithoutWaitingForTheUser) {
  const std::string text = std::string(captions::kBrokenSkin) + "\n\n/skins/a.xml:3: bad colour";
  // The services object is a temporary that is gone after this statement, so the box has to stay
  // open without it.
  DesktopShellServices().showError(text);
  QMessageBox* shown = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) shown = box;
  }
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->text(), QString::fromUtf8(text));
  shown->close();
}

}  // namespace
}  // namespace tavolin
