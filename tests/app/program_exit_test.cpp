// The program as a user runs it: log-out signals and runaway scripts against the real
// `tavolin` binary on the offscreen platform.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <string>

#include "app/setting.h"
#include "support/temp_dir.h"

namespace tavolin {
namespace {

using testing::readFile;
using testing::TempDir;
using testing::writeFile;

// A skin whose creation code says "ready" on the log and then does `then`, whose timer
// (if `tick` is given) runs `tick`, and whose destruction code stores a mark in its
// setting `kept`.
std::string skinThat(const std::string& then, const std::string& tick = "") {
  const std::string timer = tick.empty() ? "" : "<timer id=\"t\" interval=\"50\"><ontimer><![CDATA[" + tick + "]]></ontimer></timer>";
  return "<skin><window id=\"w\" width=\"20\" height=\"20\"/><setting id=\"kept\" type=\"none\" defaultvalue=\"\"/>" + timer +
         "<event><oncreate><![CDATA[println('ready'); " + then + "]]></oncreate>"
         "<ondestroy>kept.value = 'destroyed';</ondestroy></event></skin>";
}

class Program {
 public:
  explicit Program(const QStringList& arguments) {
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.start(QStringLiteral(TAVOLIN_PROGRAM), arguments);
  }
  ~Program() {
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished(5000);
    }
  }
  // Waits until stderr holds `text`.
  bool Says(const std::string& text, int timeoutMs = 10000) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
      err_ += process_.readAllStandardError().toStdString();
      if (err_.find(text) != std::string::npos) return true;
      if (process_.state() == QProcess::NotRunning) return false;
      process_.waitForReadyRead(100);
    }
    return false;
  }
  void Signal(int number) { ::kill(static_cast<pid_t>(process_.processId()), number); }
  // The exit code, or -1 when the program did not end in time or crashed.
  int Finished(int timeoutMs = 10000) {
    if (!process_.waitForFinished(timeoutMs)) return -1;
    err_ += process_.readAllStandardError().toStdString();
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
  }
  const std::string& Err() const { return err_; }

 private:
  QProcess process_;
  std::string err_;
};

class ProgramExitTest : public ::testing::Test {
 protected:
  void OpenAtStart(const std::vector<std::pair<std::string, std::string>>& skins, const std::string& extra = "") {
    std::string entries;
    for (std::size_t i = 0; i < skins.size(); ++i) {
      writeFile(dir / skins[i].first, skins[i].second);
      entries += "<add key=\"Window" + std::to_string(i + 1) + "\" value=\"" + skins[i].first + "\"/>";
    }
    writeFile(dir / "tavolin.config", "<configuration><appSettings>" + entries + extra + "</appSettings></configuration>");
  }
  QStringList Arguments() const { return {"--home", QString::fromStdString(dir.str()), "--log"}; }
  std::string Kept(const std::string& dataStore) const { return TSetting(dir / dataStore).ReadValue("kept.value"); }

  TempDir dir;
};

// A log-out (SIGTERM, SIGHUP, Ctrl+C) takes the same way out as 終了: each open skin runs
// its destruction code and saves its stores, and the open skins are recorded.
TEST_F(ProgramExitTest, EverySignalTearsTheSkinsDownAndRecordsThem) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    OpenAtStart({{"skin/a/a.xml", skinThat("")}, {"skin/b/b.xml", skinThat("")}});
    std::filesystem::remove(dir / "skin/a/a_data.config");
    std::filesystem::remove(dir / "skin/b/b_data.config");
    Program tavolin(Arguments());
    ASSERT_TRUE(tavolin.Says("b.xml: ready")) << tavolin.Err();
    tavolin.Signal(signal);
    EXPECT_EQ(tavolin.Finished(), 0) << tavolin.Err();
    EXPECT_EQ(Kept("skin/a/a_data.config"), "destroyed");
    EXPECT_EQ(Kept("skin/b/b_data.config"), "destroyed");
    TSetting config(dir / "tavolin.config");
    EXPECT_EQ(config.ReadValue("Window1"), "skin/a/a.xml");
    EXPECT_EQ(config.ReadValue("Window2"), "skin/b/b.xml");
  }
}

// The signal ends what holds the program: a script's dialog at start-up or from a timer, a
// timer's script that never returns; the skin then leaves as usual.
TEST_F(ProgramExitTest, ASignalEndsADialogOrARunawayScriptFirst) {
  for (const std::string& skin : {skinThat("alert('hello');"), skinThat("", "alert('tick');"), skinThat("", "while (true) { }")}) {
    SCOPED_TRACE(skin);
    OpenAtStart({{"skin/a/a.xml", skin}});
    std::filesystem::remove(dir / "skin/a/a_data.config");
    Program tavolin(Arguments());
    ASSERT_TRUE(tavolin.Says("a.xml: ready")) << tavolin.Err();
    QThread::msleep(300);
    tavolin.Signal(SIGTERM);
    EXPECT_EQ(tavolin.Finished(), 0) << tavolin.Err();
    EXPECT_EQ(Kept("skin/a/a_data.config"), "destroyed");
    EXPECT_EQ(TSetting(dir / "tavolin.config").ReadValue("Window1"), "skin/a/a.xml");
  }
}

// A skin that does not load is reported in a box at start-up; a signal closes it and the
// program leaves, recording the skins that did open.
TEST_F(ProgramExitTest, ASignalDuringTheBrokenSkinBoxEndsTheProgram) {
  OpenAtStart({{"skin/a/a.xml", skinThat("")}, {"skin/b/b.xml", "<skin><window left=\"x\"/></skin>"}});
  Program tavolin(Arguments());
  ASSERT_TRUE(tavolin.Says("b.xml:1:")) << tavolin.Err();
  QThread::msleep(300);
  tavolin.Signal(SIGTERM);
  EXPECT_EQ(tavolin.Finished(), 0) << tavolin.Err();
  EXPECT_EQ(Kept("skin/a/a_data.config"), "destroyed");
  TSetting config(dir / "tavolin.config");
  EXPECT_EQ(config.ReadValue("Window1"), "skin/a/a.xml");
  EXPECT_EQ(config.ReadValue("Window2"), "");
}

// A broken configuration is reported in a box; a signal then closes it and the file stays.
TEST_F(ProgramExitTest, ASignalDuringTheBrokenConfigurationBoxLeavesTheFile) {
  writeFile(dir / "tavolin.config", "<configuration><appSett");
  Program tavolin(Arguments());
  ASSERT_TRUE(tavolin.Says("tavolin.config")) << tavolin.Err();
  QThread::msleep(300);
  tavolin.Signal(SIGTERM);
  EXPECT_EQ(tavolin.Finished(), 1) << tavolin.Err();
  EXPECT_EQ(readFile(dir / "tavolin.config"), "<configuration><appSett");
}

// A script that runs past the time limit is stopped and reported; its skin stays open.
TEST_F(ProgramExitTest, ARunawayScriptIsStoppedAndItsSkinStaysOpen) {
  OpenAtStart({{"skin/a/a.xml", skinThat("", "while (true) { }")}}, "<add key=\"ScriptTimeLimit\" value=\"1\"/>");
  Program tavolin(Arguments());
  ASSERT_TRUE(tavolin.Says("the script was stopped after running for 1 s: Abort Script(")) << tavolin.Err();
  tavolin.Signal(SIGTERM);
  EXPECT_EQ(tavolin.Finished(), 0) << tavolin.Err();
  EXPECT_EQ(Kept("skin/a/a_data.config"), "destroyed");
  EXPECT_EQ(TSetting(dir / "tavolin.config").ReadValue("Window1"), "skin/a/a.xml");
}

// Rendering runs unattended: a dialog is answered as cancelled, and the log says so.
TEST_F(ProgramExitTest, RenderingAnswersScriptDialogsAsCancelled) {
  writeFile(dir / "s.xml", skinThat("if (confirm('go on?')) println('confirmed');"));
  Program tavolin({"--render", QString::fromStdString(dir / "s.xml"), QString::fromStdString(dir / "s.png")});
  EXPECT_EQ(tavolin.Finished(), 0) << tavolin.Err();
  EXPECT_NE(tavolin.Err().find("a script dialog was answered as cancelled: go on?"), std::string::npos) << tavolin.Err();
  EXPECT_TRUE(std::filesystem::exists(dir / "s.png"));
}

}  // namespace
}  // namespace tavolin
