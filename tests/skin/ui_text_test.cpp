/*
 * Checks which interface language is installed for a stored choice and a locale, and that captions
 * follow it. InstallUiLanguage changes state shared by the whole program, so a menu takes the
 * language current when it is built and the fixture puts Japanese back. The about box edits the
 * stored choice through a setting store that must be handed over before the box is created.
 */
#include "skin/ui_text.h"

#include <gtest/gtest.h>

#include <QComboBox>

#include "app/about_form.h"
#include "app/menu_captions.h"
#include "skin/skin_menu.h"
#include "support/temp_dir.h"

namespace tavolin {
namespace {

// One row: choice is the stored preference, locale the system's, and shown the language that must
// result from the two.
struct LanguageCase {
  const char* name;
  TUiLanguage choice;
  const char* locale;
  TUiLanguage shown;
  const char* skin;  // the caption of the "スキン" item
};

class UiLanguageTable : public ::testing::TestWithParam<LanguageCase> {
 protected:
  // The other tests read the Japanese captions.
  void TearDown() override { InstallUiLanguage(TUiLanguage::Japanese, QLocale(QLocale::Japanese)); }
};

TEST_P(UiLanguageTable, FollowsTheLocaleUnlessChosen) {
  const LanguageCase& c = GetParam();
  // An explicit choice wins over the locale. With Automatic, ja_JP gives Japanese and the other
  // locales in the table, de_DE among them, give English.
  EXPECT_EQ(InstallUiLanguage(c.choice, QLocale(QString::fromLatin1(c.locale))), c.shown);
  EXPECT_EQ(UiText(captions::kSkin).toStdString(), c.skin);
  // The skin window's menu follows too.
  TSkinMenu menu(nullptr);
  EXPECT_EQ(menu.Action(TSkinMenuItem::Close)->text().toStdString(),
            c.shown == TUiLanguage::English ? "Close" : "閉じる");
}

INSTANTIATE_TEST_SUITE_P(
    Languages, UiLanguageTable,
    ::testing::Values(LanguageCase{"JapaneseLocale", TUiLanguage::Automatic, "ja_JP", TUiLanguage::Japanese, "スキン"},
                      LanguageCase{"EnglishLocale", TUiLanguage::Automatic, "en_US", TUiLanguage::English, "Skin"},
                      LanguageCase{"AnyOtherLocale", TUiLanguage::Automatic, "de_DE", TUiLanguage::English, "Skin"},
                      LanguageCase{"JapaneseChosen", TUiLanguage::Japanese, "en_US", TUiLanguage::Japanese, "スキン"},
                      LanguageCase{"EnglishChosen", TUiLanguage::English, "ja_JP", TUiLanguage::English, "Skin"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UiLanguage, StoredValues) {
  EXPECT_EQ(ParseUiLanguage("ja"), TUiLanguage::Japanese);
  EXPECT_EQ(ParseUiLanguage("en"), TUiLanguage::English);
  EXPECT_EQ(ParseUiLanguage(""), TUiLanguage::Automatic);
  // An unknown code is no error; it falls back to following the locale.
  EXPECT_EQ(ParseUiLanguage("fr"), TUiLanguage::Automatic);
  for (TUiLanguage language : {TUiLanguage::Automatic, TUiLanguage::Japanese, TUiLanguage::English})
    EXPECT_EQ(ParseUiLanguage(UiLanguageValue(language)), language);
}

TEST(UiLanguage, AboutBoxSwitchWritesTheChoice) {
  testing::TempDir dir;
  TSetting store(dir / "tavolin.config");
  store.WriteValue(kUiLanguageKey, "en");
  // The about form keeps only a pointer to this local store, so the pointer has to be cleared
  // before the test ends.
  TAboutForm::SetLanguageStore(&store);
  {
    TAboutForm about;
    auto* languages = about.findChild<QComboBox*>(QStringLiteral("language"));
    ASSERT_NE(languages, nullptr);
    EXPECT_EQ(languages->currentData().toString(), QStringLiteral("en"));
    languages->setCurrentIndex(languages->findData(QStringLiteral("ja")));
    // The store changes as soon as the entry is picked; no button or closing of the box is needed.
    EXPECT_EQ(store.ReadValue(kUiLanguageKey), "ja");
    languages->setCurrentIndex(0);
    // Entry 0 is the automatic choice, stored as an empty value.
    EXPECT_EQ(store.ReadValue(kUiLanguageKey), "");
  }
  TAboutForm::SetLanguageStore(nullptr);
  // Without a store there is nowhere to write a choice, so the box leaves the language list out
  // altogether.
  TAboutForm plain;
  EXPECT_EQ(plain.findChild<QComboBox*>(QStringLiteral("language")), nullptr);
}

}  // namespace
}  // namespace tavolin
