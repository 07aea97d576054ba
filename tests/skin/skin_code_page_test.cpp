// Skins that choose UTF-8 for their script and texts, beside skins in the program's code
// page.

#include <gtest/gtest.h>

#include "app/skin_list.h"
#include "script/core/code_page.h"
#include "skin/ex_label.h"
#include "skin/scrivel_skin_engine.h"
#include "skin/skin_form.h"
#include "support/temp_dir.h"

namespace tavolin {
namespace {

using scrivel::CodePage;
using testing::readFile;
using testing::TempDir;
using testing::writeFile;

// Nine characters including the two spaces. The last one lies outside the 16-bit range and would
// count twice in UTF-16, so a script length of 9 shows that whole characters are counted.
constexpr const char* kGreeting = "Grüße € 😀";

class SkinCodePageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetSkinEngineFactory(ScrivelSkinEngines(TScriptLog::Silent));
    // The list is registered as the application's own, so the skins a test opens are found where
    // the program looks for its open skins.
    SetApplicationSkinList(&open_);
  }
  void TearDown() override {
    // Closes the forms while the list and the engine factory are still registered.
    open_.Clear();
    SetApplicationSkinList(nullptr);
    SetSkinEngineFactory(nullptr);
  }

  // Writes a skin whose oncreate code appends the label's length to the label and one "!" to the
  // setting. The caller supplies the opening skin tag and with it the code page. The returned
  // reference is valid until open_.Clear().
  TSkinForm& Open(const std::string& name, const std::string& root) {
    writeFile(dir / name,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + root +
                  "<window id=\"w\" width=\"200\" height=\"60\"/>"
                  "<text id=\"label\" value=\"" + kGreeting + "\"/>"
                  "<setting id=\"greeting\" defaultvalue=\"" + kGreeting + "\" type=\"editbox\"/>"
                  "<event><oncreate>label.value = label.value + ' ' + label.value.length; "
                  "greeting.value = greeting.value + '!';</oncreate></event></skin>");
    auto created = std::make_unique<TSkinForm>(dir / name);
    TSkinForm& form = *created;
    // The form joins the list before it is loaded, so it is already listed when its oncreate code
    // runs. The reference was taken first because the pointer is moved away here.
    open_.Add(std::move(created));
    form.LoadSkin();
    return form;
  }

  TempDir dir;
  TFormList open_;
};

TEST_F(SkinCodePageTest, Utf8SkinKeepsEveryCharacterInTextsScriptsAndStores) {
  TSkinForm& form = Open("u.xml", "<skin codepage=\"UTF-8\">");
  EXPECT_EQ(form.CodePage(), CodePage::Utf8);
  // Nine characters, counted as characters by the script.
  EXPECT_EQ(form.Labels[0].text().toStdString(), std::string(kGreeting) + " 9");
  EXPECT_EQ(scrivel::codepage::current(), CodePage::Cp932);  // the program's page again
  // Clearing the list destroys the form, and that writes the store checked next.
  open_.Clear();
  EXPECT_NE(readFile(dir / "u_data.config").find(std::string("value=\"") + kGreeting + "!\""), std::string::npos)
      << readFile(dir / "u_data.config");
  // Stored, then read back as it was.
  TSkinForm& again = Open("u.xml", "<skin codepage=\"utf-8\">");
  // The first opening stored one "!"; this one reads it back and its script adds the second. The
  // attribute is accepted in small letters as well.
  EXPECT_EQ(again.Settings.Find("greeting")->value, std::string(kGreeting) + "!!");
}

TEST_F(SkinCodePageTest, SkinsWithoutCodePageStayInTheProgramsPage) {
  TSkinForm& form = Open("s.xml", "<skin>");
  EXPECT_EQ(form.CodePage(), CodePage::Cp932);
  // What cp932 cannot hold is approximated or lost, as it always was.
  EXPECT_EQ(form.Labels[0].text().toStdString(), "Grusse EUR ? 12");
}

TEST_F(SkinCodePageTest, UnknownCodePageStopsTheLoadWithItsLine) {
  writeFile(dir / "bad.xml", "<?xml version=\"1.0\"?>\n<skin codepage=\"latin-9\"><window id=\"w\"/></skin>");
  TSkinForm form(dir / "bad.xml");
  form.SetStoreWriting(TStoreWriting::Never);
  try {
    form.LoadSkin();
    FAIL() << "loaded";
  } catch (const FileLineError& error) {
    // The attribute is on the second line of the file, after the XML declaration.
    EXPECT_EQ(error.line(), 2);
    EXPECT_EQ(error.reason(), "unknown codepage (cp932 or utf-8)");
  }
  // A load that ends in an exception must also put the program's code page back.
  EXPECT_EQ(scrivel::codepage::current(), CodePage::Cp932);
}

}  // namespace
}  // namespace tavolin
