/*
 * Runs scripts against a real folder tree to pin down how the script's Directory object searches,
 * lists, creates, removes and clears folders, and tests the file mask matcher directly from C++.
 * The DirectoryObject tests start from the same small tree under dir and run a script either
 * through Output, which gives the printed text, or through Run, whose outcome carries the error.
 * Scripts run inside the test process, so a change of the current directory reaches the test as
 * well, and the tests that cause one put the old directory back.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "script/ext/file_mask.h"
#include "script/ext/script_in_folder.h"

namespace scrivel {
namespace {

using testing::ScriptInFolder;
using tavolin::testing::readFile;
using tavolin::testing::writeFile;
namespace fs = std::filesystem;

struct MaskCase {
  const char* name;
  const char* mask;
  bool matches;
};

TEST(FileMask, MatchesAsTheOriginalShellDid) {
  // A dot in the mask can match a name that has none: "*.*" and "readme.*" accept names without an
  // extension, and "*." accepts "readme" but not "a.txt". An empty mask rejects "x" rather than
  // accepting everything.
  const MaskCase cases[] = {
      {"noext", "*.*", true},      {"photo.JPG", "*.jpg", true}, {"photo.jpeg", "*.jpg", false},
      {"abc", "a?c", true},        {"ac", "a?c", false},         {"a.b.c", "*.c", true},
      {"readme", "readme.*", true}, {"readme.md", "readme.*", true}, {"readme", "*.", true},
      {"a.txt", "*.", false},      {"x", "", false},             {"ab", "*b*", true},
      {"a\x82\xa0z", "a?z", true},  // one double-byte character for one "?"
      {"\x82\x61", "\x82\x41", false},  // a trail byte is no letter to fold
  };
  for (const auto& c : cases) EXPECT_EQ(matchesMask(c.name, c.mask), c.matches) << c.name << " / " << c.mask;
}

class DirectoryObject : public ScriptInFolder {
 protected:
  DirectoryObject() {
    // Each file holds its own name as content, so a later test can tell which file landed where in
    // the trash. writeFile has to create the folder d itself.
    for (const char* file : {"b.txt", "A.jpg", "c.JPG", ".hidden"}) writeFile(dir / (std::string("d/") + file), file);
    fs::create_directories(dir / "d/sub/deep");
    fs::create_directories(dir / "d/.hiddendir");
    writeFile(dir / "d/sub/deep/f", "f");
  }

  // Every name a search returns, each followed by a blank.
  std::string Names(const std::string& first, const std::string& next) {
    // first is a whole call with its arguments, next just a method name, because the loop adds the
    // parentheses. Null ends the loop, so a search without a hit gives an empty string.
    return Output("var d = new Directory('$DIR/d'); var out = ''; var n = d." + first +
                  ";\nwhile (n != null) { out += n + ' '; n = d." + next + "(); } print(out);");
  }
};

TEST_F(DirectoryObject, SearchesVisitTheirSelectionInNameOrder) {
  EXPECT_EQ(Names("findFirst()", "findNext"), ". .. .hidden .hiddendir A.jpg b.txt c.JPG sub ");
  EXPECT_EQ(Names("findFirstFile()", "findNext"), ".hidden A.jpg b.txt c.JPG ");
  // findFirstDir leaves out the hidden entries but not the files: plain findNext still goes on to
  // A.jpg, and it takes findNextDir to skip to sub.
  EXPECT_EQ(Names("findFirstDir()", "findNext"), ". .. A.jpg b.txt c.JPG sub ");
  EXPECT_EQ(Names("findFirstDir()", "findNextDir"), ". .. sub ");
  EXPECT_EQ(Names("findFirst('*.jpg')", "findNextFile"), "A.jpg c.JPG ");
  // A mask may begin with a folder, and the names come back without it.
  EXPECT_EQ(Names("findFirst('sub/*')", "findNext"), ". .. deep ");
  EXPECT_EQ(Names("findFirstFile('*.none')", "findNext"), "");
}

TEST_F(DirectoryObject, ListsFullPaths) {
  // files includes .hidden, while directories leaves out .hiddendir, and a folder that does not
  // exist gives an empty list instead of an error.
  EXPECT_EQ(Output("var d = new Directory('$DIR/d'); print(d.files.commaText, '|', d.directories.commaText, '|',\n"
                   "d.findFiles('*.JPG').commaText, '|', new Directory('$DIR/none').files.count);"),
            Expand("$DIR/d/.hidden,$DIR/d/A.jpg,$DIR/d/b.txt,$DIR/d/c.JPG|$DIR/d/sub|$DIR/d/A.jpg,$DIR/d/c.JPG|0"));
}

TEST_F(DirectoryObject, PathIsFullWithTrailingSeparator) {
  const auto previous = fs::current_path();
  // Relative names in the scripts resolve against the current directory, so it must be dir before
  // they run: d/sub/.. then becomes $DIR/d/.
  fs::current_path(dir.str());
  EXPECT_EQ(Output("var d = new Directory('d/sub/..'); print(d.dirname, '|', d, '|', d.path);"
                   "d.path = 'd/sub'; print('|', d.dirname, '|', Directory.excludePathDelimiter('/a/'), '|',"
                   "Directory.includePathDelimiter('/a'));"),
            Expand("$DIR/d/|$DIR/d/|$DIR/d/|$DIR/d/sub/|/a|/a/"));
  EXPECT_EQ(Output("print(new Directory().dirname);"), dir.str());
  fs::current_path(previous);
}

TEST_F(DirectoryObject, MakesRemovesAndChangesTo) {
  const auto previous = fs::current_path();
  // make creates the missing m and n along with o, but remove takes away just o, so m/n is still
  // there afterwards.
  EXPECT_EQ(Output("var d = new Directory('$DIR/m/n/o'); var made = d.make(); var there = d.exists();\n"
                   "var gone = d.remove(); print(made, there, gone, d.exists(), Directory.exists('$DIR/m/n'));\n"
                   "d.changeTo('$DIR/m'); d.renameTo('x');"),
            "truetruetruefalsetrue");
  EXPECT_EQ(fs::current_path(), fs::path(dir / "m"));
  fs::current_path(previous);
  // The number in parentheses follows the script line of the failing call: it is 2 only where make
  // stands on the second line. The findNext methods fail without an open search, whether none was
  // begun or findClose ended it.
  const struct {
    const char* source;
    const char* error;
  } failures[] = {
      {"new Directory('$DIR/d').remove();", "EDirectoryError(1) => remove error: $DIR/d/"},
      {"writeFile = new File('$DIR/plain'); writeFile.open('w'); writeFile.close();\n"
       "new Directory('$DIR/plain/sub').make();",
       "EDirectoryError(2) => make error: $DIR/plain/sub/"},
      {"var d = new Directory(''); d.make();", "EDirectoryError(1) => make error: "},
      {"new Directory('$DIR/d').findNext();", "EDirectoryError(1) => findNext error: $DIR/d/"},
      {"var d = new Directory('$DIR/d'); d.findFirst(); d.findClose(); d.findNextFile();",
       "EDirectoryError(1) => findNextFile error: $DIR/d/"},
      {"new Directory('$DIR/d').findNextDir();", "EDirectoryError(1) => findNextDir error: $DIR/d/"},
      {"Directory.changeTo('$DIR/none');", "EInOutError(1) => I/O error 2"},
  };
  for (const auto& f : failures) EXPECT_EQ(Run(f.source).error, "Exception: " + Expand(f.error)) << f.source;
}

TEST_F(DirectoryObject, ClearDeletesEverythingButTheFolder) {
  // findFirst('*') still answers "." in the emptied folder, which is the dot in the expected text.
  // Clearing a folder that does not exist raises nothing and does not create it.
  EXPECT_EQ(Output("var d = new Directory('$DIR/d'); print(d.clear(false) == d, ' ', d.findFirst('*'), d.exists());"
                   "print(' ', new Directory('$DIR/none').clear(false).exists());"),
            "true .true false");
  EXPECT_TRUE(fs::is_empty(dir / "d"));
}

TEST_F(DirectoryObject, ClearMovesIntoTheTrashThatTheDesktopRestoresFrom) {
  const std::string trash = dir / "home-XDG_DATA_HOME/Trash";
  // Only the info entry is written, with no files/b.txt beside it, so an info entry alone is
  // enough to make the name count as taken.
  writeFile(trash + "/info/b.txt.trashinfo", "taken");
  EXPECT_EQ(Output("var d = new Directory('$DIR/d'); d.clear(); print(d.files.count + d.directories.count);"), "0");
  EXPECT_TRUE(fs::is_empty(dir / "d"));
  // The name taken by an earlier deletion gets a number; folders go whole.
  EXPECT_EQ(readFile(trash + "/files/b.txt.2"), "b.txt");
  EXPECT_EQ(readFile(trash + "/files/sub/deep/f"), "f");
  EXPECT_EQ(readFile(trash + "/files/.hidden"), ".hidden");
  const std::string info = readFile(trash + "/info/b.txt.2.trashinfo");
  EXPECT_TRUE(info.starts_with("[Trash Info]\nPath=" + dir.str() + "d/b.txt\nDeletionDate=")) << info;
  // The deletion time cannot be known in advance, so the length is compared with that of a sample
  // entry, which leaves room for exactly 19 characters of date and time.
  EXPECT_EQ(info.size(), std::string("[Trash Info]\nPath=\nDeletionDate=2026-01-01T00:00:00\n").size() +
                             (dir.str() + "d/b.txt").size());
  EXPECT_TRUE(fs::exists(trash + "/info/sub.trashinfo"));
}

TEST_F(DirectoryObject, TrashEntryEscapesThePath) {
  writeFile(dir / "e/a b%.txt", "x");
  Output("new Directory('$DIR/e').clear(true);");
  const std::string info = readFile(dir / "home-XDG_DATA_HOME/Trash/info/a b%.txt.trashinfo");
  // A blank becomes %20 and a percent sign %25 in the Path line, while slashes and the info file's
  // own name stay as they are. dir.str() is compared unescaped, so the temporary path must hold
  // nothing that needs escaping.
  EXPECT_NE(info.find("Path=" + dir.str() + "e/a%20b%25.txt\n"), std::string::npos) << info;
}

}  // namespace
}  // namespace scrivel
