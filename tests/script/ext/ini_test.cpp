/*
 * Covers ini data at two levels: TIniDocument, which edits ini text in memory, and the script
 * objects Ini and RegIni, which offer the same section and key calls over a file and over the
 * registry store. The document tests compare the whole text after edits, because lines that were
 * not touched must survive exactly. Ini keeps its changes in memory until update writes them,
 * whereas RegIni needs no such step. Failures are checked by the start of the error text.
 */
#include <gtest/gtest.h>

#include "script/ext/ini_document.h"
#include "script/ext/registry_store.h"
#include "script/ext/script_in_folder.h"

namespace scrivel {
namespace {

using testing::ScriptInFolder;
using tavolin::testing::readFile;
using tavolin::testing::writeFile;
namespace fs = std::filesystem;

// Blanks around "=", an indented comment between two keys and an empty line between sections are
// the things a careless rewrite would lose.
constexpr const char* kHandWritten =
    "; settings of the skin\r\n"
    "[Window]\r\n"
    "Left = 10\r\n"
    "  ; keep this\r\n"
    "Top=20\r\n"
    "\r\n"
    "[Colors]\r\n"
    "fore=#fff\r\n";

TEST(IniDocument, KeepsUntouchedLinesAndRewritesInPlace) {
  TIniDocument doc;
  doc.Parse(kHandWritten);
  EXPECT_EQ(doc.Text(), kHandWritten);
  // Reading trims the value to 10 although the line itself keeps its blanks.
  EXPECT_EQ(doc.Read("WINDOW", "left").value_or("-"), "10");
  // An existing key is rewritten on its own line and keeps its spelling, so TOP gives Top=25. A
  // new key goes after the section's last entry, before the empty line, and a new section goes to
  // the end with an empty line in front.
  doc.Write("window", "TOP", "25");
  doc.Write("Window", "Width", "300");
  doc.Write("New", "k", "v");
  doc.DeleteKey("colors", "FORE");
  EXPECT_EQ(doc.Text(),
            "; settings of the skin\r\n"
            "[Window]\r\n"
            "Left = 10\r\n"
            "  ; keep this\r\n"
            "Top=25\r\n"
            "Width=300\r\n"
            "\r\n"
            "[Colors]\r\n"
            "\r\n"
            "[New]\r\n"
            "k=v\r\n");
  EXPECT_EQ(doc.KeyNames("window"), (std::vector<std::string>{"Left", "Top", "Width"}));
  doc.EraseSection("COLORS");
  EXPECT_EQ(doc.SectionNames(), (std::vector<std::string>{"Window", "New"}));
  EXPECT_FALSE(doc.HasSection("Colors"));
}

TEST(IniDocument, RepeatedSectionsAndKeysActAsOne) {
  TIniDocument doc;
  // [a] and [A] are one section in two pieces. Of the two k lines the first wins, while j is found
  // in the second piece.
  doc.Parse("[a]\nk=1\nk=2\n[b]\n[A]\nj=3\nnot an entry\n;k=4\n");
  EXPECT_EQ(doc.Read("a", "k").value_or("-"), "1");
  EXPECT_EQ(doc.Read("a", "j").value_or("-"), "3");
  EXPECT_FALSE(doc.Read("a", ";k"));
  EXPECT_EQ(doc.KeyNames("a"), (std::vector<std::string>{"k", "j"}));
  EXPECT_EQ(doc.SectionNames(), (std::vector<std::string>{"a", "b"}));
  // The change lands where j already stands, in the second piece. The value may itself contain
  // "=", since the first one on the line ends the key.
  doc.Write("A", "J", "x=y");
  EXPECT_EQ(doc.Read("a", "j").value_or("-"), "x=y");
  EXPECT_EQ(doc.Text(), "[a]\nk=1\nk=2\n[b]\n[A]\nj=x=y\nnot an entry\n;k=4\n");
}

using IniObject = ScriptInFolder;

TEST_F(IniObject, ChangesReachTheFileOnlyThroughUpdate) {
  // The second object reads the file afresh and finds no sections, because the first one's write
  // is still only in memory.
  EXPECT_EQ(Output("var ini = new Ini('$DIR/new.ini'); ini.write('s', 'k', 'v');\n"
                   "print(ini.read('S', 'K', 'd'), ini.read('s', 'none', 'd'), ini.readSections().count,\n"
                   "ini.sectionExists('S'), ini.sectionExists(), File.exists('$DIR/new.ini'), ini.filename == '$DIR/new.ini');\n"
                   "var again = new Ini('$DIR/new.ini'); print(' ', again.readSections().count);"),
            "vd1truefalsefalsetrue 0");
  // The end of the script does not write the pending change either.
  EXPECT_FALSE(fs::exists(dir / "new.ini"));
  writeFile(dir / "skin.ini", kHandWritten);
  EXPECT_EQ(Output("var ini = new Ini('$DIR/skin.ini'); var keys = ini.readSection('window');\n"
                   "ini.write('Window', 'Top', '5').deleteKey('Window', 'Left').eraseSection('Colors');\n"
                   "print(keys.commaText, ' ', ini.update() == ini);"),
            "Left,Top true");
  // The empty line before [Colors] belongs to the section above it, so it stays when Colors is
  // erased.
  EXPECT_EQ(readFile(dir / "skin.ini"), "; settings of the skin\r\n[Window]\r\n  ; keep this\r\nTop=5\r\n\r\n");
}

TEST_F(IniObject, FailuresUseTheirNames) {
  // A folder in the file's place makes the constructor fail, and it must still be a folder
  // afterwards.
  fs::create_directories(dir / "taken.ini");
  const struct {
    const char* source;
    const char* error;
  } cases[] = {
      {"new Ini();", "EIniError(1) => ini create error"},
      {"new Ini('$DIR/taken.ini');", "EIniError(1) => ini create error"},
      {"new Ini('$DIR/x.ini').read('s', 'k');", "EIniError(1) => read error: $DIR/x.ini"},
      {"new Ini('$DIR/x.ini').write('s', 'k');", "EIniError(1) => write error: $DIR/x.ini"},
      {"new Ini('$DIR/x.ini').deleteKey('s');", "EIniError(1) => deleteKey error: $DIR/x.ini"},
      {"new Ini('$DIR/x.ini').eraseSection();", "EIniError(1) => eraseSection error: $DIR/x.ini"},
      {"new Ini('$DIR/x.ini').readSection();", "EIniError(1) => readSection error: $DIR/x.ini"},
      {"new Ini('$DIR/no/such/x.ini').update();", "EFCreateError(1) => Cannot create file $DIR/no/such/x.ini. "},
      {"new RegIni();", "EIniError(1) => ini create error"},
      {"new RegIni('Software\\..\\..\\..\\x');", "EIniError(1) => ini create error"},
      {"new RegIni('/etc');", "EIniError(1) => ini create error"},
      {"new RegIni('Soft').write('..\\..', 'k', 'v');", "EIniError(1) => write error: Soft"},
      {"new RegIni('Soft').eraseSection('');", "EIniError(1) => eraseSection error: Soft"},
      {"new RegIni('Soft').read('s', 'k');", "EIniError(1) => read error: Soft"},
      {"Ini.read('s', 'k', 'd');", "ENameError(1) => undefined - Ini"},
  };
  for (const auto& c : cases) {
    // Only the start is compared because the message for a file that cannot be created goes on
    // after the last blank.
    EXPECT_TRUE(Run(c.source).error.starts_with("Exception: " + Expand(c.error))) << c.source << ": " << Run(c.source).error;
  }
  EXPECT_TRUE(fs::is_directory(dir / "taken.ini"));
  // Nothing escaped the store.
  EXPECT_FALSE(fs::exists(dir / "home-XDG_CONFIG_HOME/tavolin/x"));
  EXPECT_FALSE(fs::exists(dir / "home-XDG_CONFIG_HOME/x"));
}

TEST_F(IniObject, RegIniKeepsSectionsAsSubkeysOfTheUsersStore) {
  // Backslashes in these script strings are taken literally. The second write names window in
  // lower case and still joins Window, and the number 10 reads back as text. Keys list in the
  // order they were written, sections by name, so Colors comes before Window.
  EXPECT_EQ(Output("var r = new RegIni('Software\\Tavolin Test');\n"
                   "r.write('Window', 'Left', 10).write('window', 'Top', '20').write('Colors', 'fore', '#fff');\n"
                   "print(r.rootKey, ' ', r.key, ' ', r.read('WINDOW', 'left', 'd'), r.read('Window', 'none', 'd'));\n"
                   "print(' ', r.readSection('Window').commaText, ' ', r.readSections().commaText);\n"
                   "r.deleteKey('Window', 'Left').eraseSection('Colors');\n"
                   "print(' ', r.readSection('Window').commaText, ' ', r.sectionExists('colors'), r.sectionExists('window'));"),
            "HKEY_CURRENT_USER Software\\Tavolin Test 10d Left,Top Colors,Window Top falsetrue");
  // Opens the store directly on the folder the script wrote to, which shows that each section is a
  // subkey of the RegIni key.
  TRegistryStore store(dir / "home-XDG_CONFIG_HOME/tavolin/registry");
  EXPECT_EQ(store.ReadValue("HKEY_CURRENT_USER\\Software\\Tavolin Test\\Window", "Top")->data, "20");
  EXPECT_EQ(Output("print(new RegIni('software\\tavolin test').read('window', 'top', 'd'));"), "20");
}

}  // namespace
}  // namespace scrivel
