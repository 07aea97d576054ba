/*
 * Exercises the settings store through files in temporary folders. A TSetting is built from a
 * path, changed in memory and put on disk by Save; opening the file with another TSetting shows
 * that the values survive. WrittenForm gives the serialised text, and comparing it or the file
 * byte for byte pins the layout: CRLF line ends, two spaces per level and escaped special
 * characters. Further tests cover documents of the wrong structure, code page text, parse errors
 * and a save that fails.
 */
#include "app/setting.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <vector>

#include "support/temp_dir.h"

namespace tavolin {
namespace {

using testing::readFile;
using testing::TempDir;
using testing::writeFile;

// The CRLF belongs to the constant because the tests compare whole files, line ends included.
constexpr const char* kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";

TEST(SettingStore, NewStoreSavesTheEmptyLayoutAndWritesNothingBefore) {
  TempDir dir;
  std::string file = dir / "a.config";
  TSetting store(file);
  EXPECT_FALSE(std::filesystem::exists(file));
  store.Save();
  EXPECT_EQ(readFile(file), std::string(kDecl) +
                                "<configuration>\r\n"
                                "  <appSettings/>\r\n"
                                "</configuration>\r\n");
}

TEST(SettingStore, RewrittenKeyMovesToTheEndAndSpecialCharactersRoundTrip) {
  TempDir dir;
  std::string file = dir / "a.config";
  {
    TSetting store(file);
    EXPECT_TRUE(store.WriteValue("A", "say \"hi\" & <go>'"));
    EXPECT_TRUE(store.WriteValue("B", "2"));
    // Writing a key again drops its entry and appends a new one, even when the value is the same,
    // so the order on disk becomes B, A, C.
    EXPECT_TRUE(store.WriteValue("A", "say \"hi\" & <go>'"));
    // Line breaks and tabs must be written as character references. An XML parser turns raw ones
    // inside an attribute into spaces, and the value would not read back.
    EXPECT_TRUE(store.WriteValue("C", "line1\r\nline2\tend"));
    store.Save();
  }
  EXPECT_EQ(readFile(file),
            std::string(kDecl) +
                "<configuration>\r\n"
                "  <appSettings>\r\n"
                "    <add key=\"B\" value=\"2\"/>\r\n"
                "    <add key=\"A\" value=\"say &quot;hi&quot; &amp; &lt;go&gt;&apos;\"/>\r\n"
                "    <add key=\"C\" value=\"line1&#13;&#10;line2&#9;end\"/>\r\n"
                "  </appSettings>\r\n"
                "</configuration>\r\n");
  TSetting again(file);
  EXPECT_EQ(again.ReadValue("A"), "say \"hi\" & <go>'");
  EXPECT_EQ(again.ReadValue("C"), "line1\r\nline2\tend");
  EXPECT_EQ(again.IndexOfKey("B"), 0);
}

// A loaded file: declaration kept as written, layout normalised, other children kept and
// counted, attribute names and appSettings matched without regard to letter case.
TEST(SettingStore, LoadedFileKeepsItsDeclarationAndUnknownChildren) {
  TempDir dir;
  std::string file = dir / "a.config";
  writeFile(file,
            "<?xml version='1.0'?>\n<configuration>\n\t<APPSETTINGS>\n"
            "\t\t<!-- note -->\n"
            "\t\t<add KEY=\"Window1\" Value=\"skin/a.xml\" />\n"
            "\t\t<other>text</other>\n"
            "\t\t<add key=\"dup\"/>\n"
            "\t\t<add key=\"dup\" value=\"first\"/>\n"
            "\t\t<add key=\"dup\" value=\"second\"/>\n"
            "\t</APPSETTINGS>\n</configuration>\n");
  TSetting store(file);
  // The index counts the child nodes of the settings element, not just the add entries: the
  // comment is 0, Window1 is 1, other is 2 and the first dup is 3. The white space between them is
  // not counted.
  EXPECT_EQ(store.IndexOfKey("Window1"), 1);
  // The attribute may be spelled KEY or key, but the key it holds is compared with regard to
  // letter case.
  EXPECT_EQ(store.IndexOfKey("window1"), -1);
  EXPECT_EQ(store.ReadValue("Window1"), "skin/a.xml");
  EXPECT_EQ(store.ReadValue("window1"), "");
  EXPECT_EQ(store.IndexOfKey("dup"), 3);
  EXPECT_EQ(store.ReadValue("dup"), "first");  // the entry without value is skipped
  EXPECT_TRUE(store.DeleteValue("dup"));       // removes only the valueless first entry
  EXPECT_TRUE(store.WriteValue("dup", "new"));  // replaces "first", appends
  // The delete left "first" and "second"; the write then removed "first" and appended "new".
  // "second" now stands ahead of "new", and a read returns the first match, not the value just
  // written.
  EXPECT_EQ(store.ReadValue("dup"), "second");
  EXPECT_FALSE(store.DeleteValue("missing"));
  EXPECT_EQ(store.WrittenForm(),
            "<?xml version='1.0'?>\r\n"
            "<configuration>\r\n"
            "  <APPSETTINGS>\r\n"
            "    <!-- note -->\r\n"
            "    <add KEY=\"Window1\" Value=\"skin/a.xml\"/>\r\n"
            "    <other>text</other>\r\n"
            "    <add key=\"dup\" value=\"second\"/>\r\n"
            "    <add key=\"dup\" value=\"new\"/>\r\n"
            "  </APPSETTINGS>\r\n"
            "</configuration>\r\n");
}

TEST(SettingStore, FileWithoutDeclarationIsWrittenWithoutOne) {
  TempDir dir;
  std::string file = dir / "a.config";
  writeFile(file, "<configuration><appSettings><add key=\"k\" value=\"v\"/></appSettings></configuration>");
  TSetting store(file);
  EXPECT_EQ(store.WrittenForm(),
            "<configuration>\r\n  <appSettings>\r\n    <add key=\"k\" value=\"v\"/>\r\n"
            "  </appSettings>\r\n</configuration>\r\n");
}

TEST(SettingStore, WrongStructureMakesTheStoreInert) {
  // The first document has a capital in its root name, which unlike appSettings must match
  // exactly. The second has no appSettings element at all.
  const std::vector<std::string> documents = {
      "<Configuration><appSettings><add key=\"k\" value=\"v\"/></appSettings></Configuration>",
      "<configuration><settings><add key=\"k\" value=\"v\"/></settings></configuration>",
  };
  for (const std::string& document : documents) {
    SCOPED_TRACE(document);
    TempDir dir;
    std::string file = dir / "a.config";
    writeFile(file, document);
    TSetting store(file);
    std::string before = store.WrittenForm();
    EXPECT_EQ(store.ReadValue("k"), "");
    EXPECT_EQ(store.IndexOfKey("k"), -1);
    EXPECT_FALSE(store.WriteValue("k", "w"));
    EXPECT_FALSE(store.DeleteValue("k"));
    // The refused write and delete must leave the document as it was loaded.
    EXPECT_EQ(store.WrittenForm(), before);
  }
}

TEST(SettingStore, CodePageTextIsStoredAsUtf8) {
  TempDir dir;
  std::string file = dir / "a.config";
  const std::string sjis = "\x83\x65\x83\x58\x83\x67";  // テスト in cp932
  {
    TSetting store(file);
    store.WriteValue("name", sjis);
    store.Save();
  }
  // The file holds the three characters as UTF-8, three bytes each. Reading converts them back, so
  // the caller gets the same cp932 bytes it stored.
  EXPECT_NE(readFile(file).find("value=\"\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88\""), std::string::npos);
  EXPECT_EQ(TSetting(file).ReadValue("name"), sjis);
}

TEST(SettingStore, ParseErrorNamesFileAndLine) {
  TempDir dir;
  std::string file = dir / "broken.config";
  writeFile(file, "<configuration>\n<appSettings>\n<add key=\"k\" value=\"v\">\n</configuration>\n");
  try {
    TSetting store(file);
    FAIL() << "no error";
  } catch (const XmlParseError& error) {
    EXPECT_EQ(error.fileName(), file);
    EXPECT_EQ(error.line(), 4);
    EXPECT_FALSE(error.reason().empty());
  }
}

// A disk that fills up during Save: the old configuration must survive untouched.
TEST(SettingStore, FailedSaveLeavesTheOldFileIntact) {
  TempDir dir;
  std::string file = dir / "a.config";
  {
    TSetting store(file);
    store.WriteValue("Window1", "skin/a/a.xml");
    store.Save();
  }
  const std::string old = readFile(file);
  TSetting store(file);
  // At 4096 bytes this value makes the new file larger than the 512 byte limit set below, so the
  // save must fail.
  store.WriteValue("big", std::string(4096, 'x'));

  struct rlimit saved {};
  getrlimit(RLIMIT_FSIZE, &saved);
  // Crossing the file size limit raises SIGXFSZ, which ends the process by default. With the
  // signal ignored the write returns an error instead, and Save can throw.
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // Lowering the soft limit alone lets the process raise it again afterwards; a lowered hard limit
  // could not be undone without privileges.
  small.rlim_cur = 512;
  setrlimit(RLIMIT_FSIZE, &small);
  EXPECT_THROW(store.Save(), std::system_error);
  // Restored before the remaining checks, since the limit applies to the whole process and would
  // also hit later tests.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);

  EXPECT_EQ(readFile(file), old);
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.str())) ++files;
  EXPECT_EQ(files, 1u);  // no temporary file left behind
}

}  // namespace
}  // namespace tavolin
