// Every skin shipped in skin/ loads and its script runs without an error: at start, at a
// tick of each timer and on a settings change.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/skin_list.h"
#include "skin/scrivel_skin_engine.h"
#include "skin/skin_form.h"
#include "skin/skin_settings.h"
#include "skin/setting_cipher.h"
#include "support/qt_app.h"
#include "support/temp_dir.h"

namespace tavolin {
namespace {

TEST(BundledSkins, EveryShippedSkinLoadsAndRuns) {
  testing::EnsureQtApp();
  SetSkinEngineFactory(ScrivelSkinEngines(TScriptLog::Silent));
  TFormList open;  // where the skins' objects find their windows
  // The application keeps a pointer to this local list, so it has to be reset before the test
  // returns.
  SetApplicationSkinList(&open);
  testing::TempDir copy;  // the stores a skin writes stay out of the source tree
  std::filesystem::copy(TEST_DATA_DIR "/../skin", copy.str() + "skin", std::filesystem::copy_options::recursive);
  int skins = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(copy.str() + "skin")) {
    if (entry.path().extension() != ".xml") continue;
    SCOPED_TRACE(entry.path().string());
    // Ownership passes to the list; the reference is for use until the list is cleared below.
    auto& form = static_cast<TSkinForm&>(open.Add(std::make_unique<TSkinForm>(entry.path().string())));
    AttachSkinSettings(form, std::string(kDefaultSettingPassPhrase));
    form.SetStoreWriting(TStoreWriting::Never);
    EXPECT_NO_THROW(form.LoadSkin());
    if (!form.Engine) {
      ADD_FAILURE() << "no engine";
      // The checks below go through Engine, so a form without one is recorded as a failure and
      // left out of the count.
      continue;
    }
    EXPECT_EQ(form.Engine->ErrorReport(), "");
    for (const auto& timer : form.Timers) {
      // The handler is called directly instead of waiting for the timer. Its name is the timer's
      // script id followed by "OnTimer", so an id of "tick" would run "tickOnTimer".
      form.CallScript(timer->script.id + "OnTimer", "");
      EXPECT_EQ(form.Engine->ErrorReport(), "") << timer->script.id;
    }
    if (!form.Script.SettingChangeCode().empty()) form.CallScript("OnSettingChange", "");
    EXPECT_EQ(form.Engine->ErrorReport(), "");
    ++skins;
  }
  // The forms go first, while the list and the engine factory they were created with are still
  // registered.
  open.Clear();
  SetApplicationSkinList(nullptr);
  SetSkinEngineFactory(nullptr);
  // A lower bound on the count, since a loop that found no skins would otherwise pass without
  // checking anything.
  EXPECT_GE(skins, 7);
}

// The samples as a user meets them, each from a fresh copy of skin/.
class BundledSample : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::EnsureQtApp();
    SetSkinEngineFactory(ScrivelSkinEngines(TScriptLog::Silent));
    SetApplicationSkinList(&open_);
    std::filesystem::copy(TEST_DATA_DIR "/../skin", copy_.str() + "skin", std::filesystem::copy_options::recursive);
  }
  void TearDown() override {
    // Same order as in the test above: forms first, then the registered list and factory.
    open_.Clear();
    SetApplicationSkinList(nullptr);
    SetSkinEngineFactory(nullptr);
  }
  // Takes a path relative to the copied skin folder. Store writing is not switched off here,
  // because the restart test needs what the first form saved. The form belongs to open_.
  TSkinForm& Open(const std::string& skin) {
    auto& form = static_cast<TSkinForm&>(open_.Add(std::make_unique<TSkinForm>(copy_.str() + "skin/" + skin)));
    AttachSkinSettings(form, std::string(kDefaultSettingPassPhrase));
    form.LoadSkin();
    form.ShowSkin();
    return form;
  }
  void Close(TSkinForm& form) { open_.Remove(&form); }

  // Declared before open_ and so destroyed after it: the folder outlasts the list of forms.
  testing::TempDir copy_;
  TFormList open_;
};

TEST_F(BundledSample, TheStickyNoteKeepsItsTextAndColourAcrossARestart) {
  TSkinForm& first = Open("sticky/sticky.xml");
  // The blank at the end shows that the text comes back unchanged, not trimmed.
  first.Memos[0].SetText("shopping: milk ");
  ASSERT_NE(first.Settings.Find("color"), nullptr);
  // Setting the value directly does not run the script, so the change handler is called by hand
  // before closing.
  first.Settings.Find("color")->value = "2";
  first.CallScript("OnSettingChange", "");
  Close(first);
  // Opens the same copied folder again, which is how the second form gets at the stored state.
  TSkinForm& again = Open("sticky/sticky.xml");
  EXPECT_EQ(again.Memos[0].Text(), "shopping: milk ");
  EXPECT_EQ(again.Labels[0].palette().color(QPalette::WindowText), QColor(0xA8, 0xFF, 0xC4));
}

TEST_F(BundledSample, TheGaugesLoadNumberKeepsItsWidth) {
  TSkinForm& gauge = Open("gauge/gauge.xml");
  ASSERT_EQ(gauge.Labels.size(), 1u);
  EXPECT_EQ(gauge.Labels[0].size(), QSize(40, 14));
}

TEST_F(BundledSample, TheClocksToolTipShowsOverTheHands) {
  TSkinForm& clock = Open("clock/clock.xml");
  // childAt returns the topmost visible child at that point, so the tooltip must sit on whatever
  // widget covers the centre, not on one beneath it.
  QWidget* top = clock.childAt(clock.rect().center());
  ASSERT_NE(top, nullptr);
  EXPECT_FALSE(top->toolTip().isEmpty()) << top->metaObject()->className();
}

}  // namespace
}  // namespace tavolin
