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

class SkinScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetSkinEngineFactory(ScrivelSkinEngines(TScriptLog::Silent));
    SetApplicationSkinList(&open_);
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    picture.save(QString::fromStdString(dir / "pic.png"));
  }
  void TearDown() override {
    open_.Clear();
    SetApplicationSkinList(nullptr);
    SetSkinEngineFactory(nullptr);
  }

  TSkinForm& Open(const std::string& xml) {
    writeFile(dir / "s.xml", xml);
    auto created = std::make_unique<TSkinForm>(dir / "s.xml");
    TSkinForm& form = *created;
    open_.Add(std::move(created));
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
  EXPECT_EQ(Text(form.Labels[0]), "created");
  Press(form.Images[0]);
  EXPECT_EQ(Text(form.Labels[0]), "down up");
  EXPECT_EQ(form.x(), 7);
}

TEST_F(SkinScriptTest, EnterInATextAreaLeavesItsKeyForTheScript) {
  TSkinForm& form = Open(
      "<skin><window id=\"w\" background=\"pic.png\"/><text id=\"t\" value=\"\"/>"
      "<textarea id=\"m\" width=\"30\" height=\"10\" onkeydown=\"t.value = 'key ' + system.event.key;\"/></skin>");
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QApplication::sendEvent(&form.Memos[0], &enter);
  EXPECT_EQ(Text(form.Labels[0]), "key 13");
}

TEST_F(SkinScriptTest, TimersTickIntoTheScript) {
  TSkinForm& form = Open(
      "<skin><window id=\"w\" background=\"pic.png\"/><text id=\"t\" value=\"0\"/>"
      "<timer id=\"tick\" interval=\"1\" ontimer=\"t.value = 'ticked';\"/></skin>");
  QElapsedTimer clock;
  clock.start();
  while (Text(form.Labels[0]) != "ticked" && clock.elapsed() < 300) QApplication::processEvents(QEventLoop::AllEvents, 5);
  EXPECT_EQ(Text(form.Labels[0]), "ticked");
}

TEST_F(SkinScriptTest, ScriptThatDoesNotCompileStillShowsTheElements) {
  TSkinForm& form =
      Open("<skin><window id=\"w\" background=\"pic.png\"/><text id=\"t\" value=\"still here\" onmousedown=\"if (\"/></skin>");
  EXPECT_EQ(messages, (std::vector<std::string>{"スクリプトをコンパイルできませんでした"}));
  EXPECT_EQ(Text(form.Labels[0]), "still here");
  EXPECT_TRUE(form.isVisible());
}

TEST_F(SkinScriptTest, OnDestroyRunsBeforeTheSettingValuesAreSaved) {
  Open("<skin><window id=\"w\" background=\"pic.png\"/><setting id=\"note\" defaultvalue=\"hello\"/>"
       "<event ondestroy=\"note.value = 'bye';\"/></skin>");
  open_.Clear();
  EXPECT_NE(testing::readFile(dir / "s_data.config").find("key=\"note.value\" value=\"bye\""), std::string::npos);
}

}  // namespace
}  // namespace tavolin
