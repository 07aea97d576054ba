// A skin's own script driving its window and elements through the host objects.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>

#include "host_fixture.h"
#include "skin/setting_cipher.h"
#include "skin/scrivel_skin_engine.h"
#include "skin/skin_settings.h"

namespace tavolin {
namespace {

using testing::writeFile;

class HostScriptTest : public testing::HostFixture {
 public:
  void SetUp() override {
    HostFixture::SetUp();
    // The engine factory must be set before a test loads a skin, because the skin's script runs
    // during loading.
    SetSkinEngineFactory(ScrivelSkinEngines(TScriptLog::Silent));
  }
  void TearDown() override {
    SetSkinEngineFactory(nullptr);
    HostFixture::TearDown();
  }
};

TEST_F(HostScriptTest, TheScriptChangesItsElementsAtStartAndOnEvents) {
  Picture("wide.png", 6, 4);
  // The oncreate script reads a setting, a picture and the skin folder into the label, then
  // changes the other elements. Its last line uses an unbound text object, and the caught error,
  // turned into text, is just the error's name.
  TSkinForm& form = Open(
      "<skin><window id='w' width='100' height='50'/>"
      "<text id='t' value='x'><onmousedown>t.value = t.value + '!';</onmousedown></text>"
      "<image id='i' src='wide.png'/><timer id='m' interval='50'/>"
      "<setting id='s' type='none' defaultvalue='seven'/>"
      "<event><oncreate><![CDATA["
      "t.value = s.value + ' ' + i.imageWidth + ' ' + system.skinFilePath.length;"
      "i.rotation = 90; m.interval = 0; w.left = 7;"
      "var stray = new text; try { stray.value = 1; } catch (e) { t.tooltip = e; }"
      "]]></oncreate></event></skin>");
  // Checked first, because a script error would otherwise show up only as puzzling mismatches
  // below.
  ASSERT_EQ(form.Engine->ErrorReport(), "");
  // The 6 is the width of the 6x4 picture. The path length equals that of the folder, so
  // skinFilePath does not include the file name.
  EXPECT_EQ(form.Labels[0].text().toStdString(), "seven 6 " + std::to_string(dir.str().size()));
  EXPECT_EQ(form.Labels[0].toolTip(), "EUnboundError");
  EXPECT_EQ(form.Images[0].Rotation(), 90);
  EXPECT_FALSE(form.Timers[0].isActive());
  EXPECT_EQ(form.x(), 7);
  // The handler's name joins the element id "t" with the event name; the call appends one "!" to
  // the label.
  form.CallScript("tOnMouseDown", "");
  EXPECT_EQ(form.Labels[0].text().toStdString(), "seven 6 " + std::to_string(dir.str().size()) + "!");
}

TEST_F(HostScriptTest, ConfirmedSettingsReachTheScriptsOnSettingChange) {
  writeFile(Skin(),
            "<skin><text id='t' value='before'/><setting id='name' type='editbox' defaultvalue='old'/>"
            "<event><onsettingchange>t.value = name.value;</onsettingchange></event></skin>");
  // Open is not used here, because the settings must be attached after the form is created and
  // before the skin is loaded.
  auto& form = static_cast<TSkinForm&>(forms.Add(std::make_unique<TSkinForm>(Skin())));
  AttachSkinSettings(form, std::string(kDefaultSettingPassPhrase));
  form.LoadSkin();
  // The settings dialog is modal and blocks the call below, so this timer is queued beforehand and
  // fires inside the dialog's own event loop, where it types a value and accepts.
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QLineEdit*>()->setText("typed");
    dialog->accept();
  });
  form.onSettingsRequested();
  EXPECT_EQ(form.Labels[0].text(), "typed");
}

}  // namespace
}  // namespace tavolin
