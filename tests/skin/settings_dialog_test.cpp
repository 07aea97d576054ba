/*
 * Tests the settings dialog TForm1 alone and then as part of a skin window. The first group builds
 * record lists, looks at the controls the dialog makes of them and writes the confirmed values
 * back with ApplyTo. The second group loads small skins from a temporary directory with
 * AttachSkinSettings in place, answers the modal dialog from a timer and checks the script calls
 * and the stored file. Engines there come from a global factory, set in SetUp and removed in
 * TearDown.
 */
#include "skin/settings_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

#include "skin/setting_cipher.h"
#include "skin/skin_engine.h"
#include "skin/skin_form.h"
#include "skin/skin_loader.h"
#include "skin/skin_settings.h"
#include "support/qt_app.h"
#include "support/temp_dir.h"

namespace tavolin {
namespace {

using testing::readFile;
using testing::TempDir;
using testing::writeFile;

// The arguments follow the order type, value, option, description after the id, so a test can
// leave out the last two.
TSettingData record(std::string id, std::string type, std::string value, std::string option = "",
                    std::string description = "about it") {
  TSettingData data;
  data.id = std::move(id);
  data.type = std::move(type);
  data.value = std::move(value);
  data.option = std::move(option);
  data.description = std::move(description);
  return data;
}

TSettingList list(std::initializer_list<TSettingData> records) {
  TSettingList settings;
  for (const TSettingData& r : records) settings.Add(r);
  return settings;
}

class SettingsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::EnsureQtApp(); }
};

TEST_F(SettingsDialogTest, RowsFollowTheRecordTypes) {
  TSettingList settings = list({
      record("name", "editbox", "Taro"),
      record("secret", "editbox", "pw", " Password "),
      record("colour", "combobox", "1", "red,green,blue"),
      record("far", "combobox", "5", "red,green,blue"),
      record("on", "checkbox", "TRUE"),
      record("off", "checkbox", "0"),
      record("hidden", "none", "x"),
      record("odd", "slider", "3"),
  });
  // Eight records give six controls: "none" gets no row, and the unknown type "slider" gets only
  // its description. Option and checkbox words are read without regard to case, and " Password "
  // also has spaces around it.
  TForm1 dialog(settings);
  EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("設定"));
  EXPECT_EQ(dialog.width(), 400);
  const auto& controls = dialog.Controls();
  ASSERT_EQ(controls.size(), 6u);
  auto* name = qobject_cast<QLineEdit*>(controls[0]);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->text(), "Taro");
  // The edit box starts at 240 and is 150 wide, so it ends at 390 and leaves a margin of 10 in the
  // 400 wide dialog.
  EXPECT_EQ(name->geometry().topLeft(), QPoint(240, 10));
  EXPECT_EQ(name->width(), 150);
  EXPECT_EQ(name->echoMode(), QLineEdit::Normal);
  EXPECT_EQ(qobject_cast<QLineEdit*>(controls[1])->echoMode(), QLineEdit::Password);
  auto* colour = qobject_cast<QComboBox*>(controls[2]);
  ASSERT_NE(colour, nullptr);
  EXPECT_EQ(colour->count(), 3);
  EXPECT_EQ(colour->currentText(), "green");
  // Index 5 does not exist among three entries, so nothing is selected.
  EXPECT_EQ(qobject_cast<QComboBox*>(controls[3])->currentIndex(), -1);
  auto* on = qobject_cast<QCheckBox*>(controls[4]);
  ASSERT_NE(on, nullptr);
  EXPECT_TRUE(on->isChecked());
  EXPECT_EQ(on->text(), "about it");
  EXPECT_EQ(on->x(), 10);
  EXPECT_FALSE(qobject_cast<QCheckBox*>(controls[5])->isChecked());
  // Rows go down the dialog; the unknown type adds its description below the last one.
  for (std::size_t i = 1; i < controls.size(); ++i) EXPECT_GT(controls[i]->y(), controls[i - 1]->y());
  // Leaves room below the last control for the description of the unknown type and for the
  // buttons.
  EXPECT_GT(dialog.height(), controls.back()->geometry().bottom() + 41);
}

TEST_F(SettingsDialogTest, ConfirmedValuesGoToTheFirstRecordOfTheirId) {
  TSettingList settings = list({
      record("name", "editbox", "Taro"),
      record("colour", "combobox", "5", "red,green,blue"),
      record("on", "checkbox", "0"),
      record("name", "none", "second"),
  });
  TForm1 dialog(settings);
  qobject_cast<QLineEdit*>(dialog.Controls()[0])->setText("Hanako");
  qobject_cast<QCheckBox*>(dialog.Controls()[2])->setChecked(true);
  // The dialog works on its own controls; the list changes only here. The first "name" record
  // takes the edited text and the later one with the same id keeps "second".
  dialog.ApplyTo(settings);
  EXPECT_EQ(settings[0].value, "Hanako");
  // The stored 5 was out of range, so the box had no selection, and that state is written back as
  // -1.
  EXPECT_EQ(settings[1].value, "-1");
  EXPECT_EQ(settings[2].value, "1");
  EXPECT_EQ(settings[3].value, "second");
  // The dialog wrote "1" for the checked box; building a second dialog shows that this form is
  // read back as checked.
  TForm1 again(settings);
  EXPECT_TRUE(qobject_cast<QCheckBox*>(again.Controls()[2])->isChecked());
}

TEST_F(SettingsDialogTest, AllHiddenSettingsGiveNoRows) {
  // An empty type counts as hidden too, just like "none".
  TSettingList settings = list({record("a", "none", "1"), record("b", "", "2")});
  EXPECT_TRUE(TForm1(settings).Controls().empty());
}

// Stands in for the script engine: records the functions the window calls.
class CallRecorder : public TSkinEngine {
 public:
  explicit CallRecorder(std::vector<std::string>& calls) : calls_(calls) {}
  // Reports success so that loading goes on as with a working script. Compile and Run leave no
  // trace in the list, which therefore holds only event calls.
  bool Compile(const std::string&) override { return true; }
  void Run() override {}
  void CallFunction(std::string_view name, std::string_view) override { calls_.emplace_back(name); }

 private:
  // Refers to the fixture's list, so the engine must not outlive the fixture. The forms are locals
  // of the test bodies and go first.
  std::vector<std::string>& calls_;
};

class SkinSettingsTest : public SettingsDialogTest {
 protected:
  void SetUp() override {
    SettingsDialogTest::SetUp();
    // Must be set before a skin is loaded, because the window gets its engine from this factory.
    SetSkinEngineFactory([this](TSkinForm&) { return std::make_unique<CallRecorder>(calls); });
  }
  void TearDown() override { SetSkinEngineFactory(nullptr); }

  std::unique_ptr<TSkinForm> Open(const std::string& xml) {
    writeFile(dir / "s.xml", xml);
    auto form = std::make_unique<TSkinForm>(dir / "s.xml");
    // Attached before the load, since loading already has to decipher the stored values.
    AttachSkinSettings(*form, std::string(kDefaultSettingPassPhrase));
    form->LoadSkin();
    return form;
  }
  // Answers the next modal dialog with its OK or cancel button.
  static void Answer(bool ok) {
    // Call this before opening the dialog. The opening call blocks until the dialog is closed, and
    // the timer fires inside the dialog's own event loop. ok is captured by value because Answer
    // has returned by then.
    QTimer::singleShot(0, [ok] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      ok ? dialog->accept() : dialog->reject();
    });
  }
  // The store lies beside the skin and takes its name: s.xml gives s_data.config.
  std::string Stored() const { return readFile(dir / "s_data.config"); }

  TempDir dir;
  std::vector<std::string> calls;
};

TEST_F(SkinSettingsTest, OnSettingChangeRunsOnlyAfterOk) {
  auto form = Open(
      "<skin><setting id='on' type='checkbox' defaultvalue='0'/>"
      "<event><onsettingchange>changed();</onsettingchange></event></skin>");
  Answer(false);
  form->onSettingsRequested();
  EXPECT_TRUE(calls.empty());
  // The check box is left alone both times, so the call follows from OK itself and not from a
  // changed value.
  Answer(true);
  form->onSettingsRequested();
  EXPECT_EQ(calls, std::vector<std::string>{"OnSettingChange"});
}

TEST_F(SkinSettingsTest, WithoutSettingChangeCodeNothingIsCalled) {
  auto form = Open("<skin><setting id='on' type='checkbox' defaultvalue='0'/></skin>");
  Answer(true);
  form->onSettingsRequested();
  // OK is pressed here as well; the missing handler body alone keeps the call away.
  EXPECT_TRUE(calls.empty());
}

TEST_F(SkinSettingsTest, EncipheredValuesSurviveClosingAndReopening) {
  std::string xml =
      "<skin><setting id='pw' type='editbox' option='password' cryptography=' True ' defaultvalue='d'/>"
      "<setting id='empty' type='none' cryptography='true' defaultvalue=''/>"
      "<setting id='plain' type='editbox' defaultvalue='p'/></skin>";
  auto form = Open(xml);
  EXPECT_EQ(form->Settings[0].value, "d");
  form->Settings[0].value = "8letters";
  form->Settings[2].value = "changed";
  // Destroying the form writes the store, so the file is read only after this.
  form.reset();
  TSetting stored(dir / "s_data.config");
  // "8letters" fills one block exactly and gets a second one: 16 bytes, or 24 Base64 characters.
  // The empty value still takes one block of 8 bytes, which is 12 characters ending in one '='.
  EXPECT_EQ(stored.ReadValue("pw.value").size(), 24u);
  EXPECT_EQ(stored.ReadValue("empty.value").size(), 12u);
  EXPECT_EQ(stored.ReadValue("empty.value").back(), '=');
  EXPECT_EQ(stored.ReadValue("plain.value"), "changed");
  EXPECT_EQ(Stored().find("8letters"), std::string::npos);
  // The same skin is written again, yet its default "d" must give way to the stored value.
  form = Open(xml);
  EXPECT_EQ(form->Settings[0].value, "8letters");
  EXPECT_EQ(form->Settings[1].value, "");
  EXPECT_EQ(form->Settings[2].value, "changed");
}

TEST_F(SkinSettingsTest, AStoredValueThatIsNotCipherTextStopsTheLoad) {
  writeFile(dir / "s_data.config",
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<configuration>\r\n  <appSettings>\r\n"
            "    <add key=\"pw.value\" value=\"not base64!\" />\r\n  </appSettings>\r\n</configuration>");
  try {
    // The cipher's message must arrive inside a FileLineError, the error type that loading reports
    // for a bad file.
    Open("<skin><setting id='pw' type='editbox' cryptography='true'/></skin>");
    FAIL() << "loaded";
  } catch (const FileLineError& error) {
    EXPECT_NE(std::string(error.what()).find("Invalid Base64 Character"), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace tavolin
