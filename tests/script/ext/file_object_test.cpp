/*
 * Exercises the script's File object on real files: positioned reading and writing, line reading
 * through a read-ahead buffer, renaming and copying, path helpers, and who may open a file while
 * another holds it. Most tests prepare files with writeFile, run a script through Output, and
 * compare the printed text or the bytes left on disk; failure cases go through Run and look at the
 * error. The sharing rules are tried first between two objects of one script, as a table of mode
 * pairs, and then against a child process that is killed while holding the file.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "script/ext/file_stream.h"
#include "script/ext/script_in_folder.h"

namespace scrivel {
namespace {

using testing::ScriptInFolder;
using tavolin::testing::readFile;
using tavolin::testing::writeFile;

using FileObject = ScriptInFolder;

TEST_F(FileObject, WritesInPlaceWithoutTruncating) {
  writeFile(dir / "five", "12345");
  // Opening with 'w' creates a missing file but keeps the content of an existing one, and a
  // negative seek counts from the end. So 12345 becomes ab345, seek(-1) moves to offset 4, and
  // writeln puts Z over the 5 and adds CR LF.
  EXPECT_EQ(Output("var f = new File('$DIR/new');\n"
                   "f.open('w'); var n = f.write('abc'); var len = f.length;\n"
                   "print(n, ' ', len, ' ', f.canWrite(), f.canRead()); f.close();\n"
                   "f = new File('$DIR/five'); f.open('w'); f.write('ab'); f.seek(-1); f.writeln('Z'); f.close();\n"),
            "3 3 truefalse");
  EXPECT_EQ(readFile(dir / "new"), "abc");
  EXPECT_EQ(readFile(dir / "five"), "ab34Z\r\n");
}

TEST_F(FileObject, ReadsLinesCountsAndTheRest) {
  writeFile(dir / "lines", "a \r\nb");
  writeFile(dir / "ten", "0123456789");
  // readln drops the blank before the line end as well as the line end itself, and past the end it
  // gives an empty string instead of failing. canRead stays true there, so eof is the one to ask.
  // In the second file seek(-1) returns 9, and read(10) then gives just the one byte that is left.
  // A second close returns false rather than raising.
  EXPECT_EQ(Output("var f = new File('$DIR/lines'); f.open();\n"
                   "var a = f.readln(); var b = f.readln(); var c = f.readln();\n"
                   "print('[', a, '][', b, '][', c, '] ', f.eof(), ' ', f.canRead());\n"
                   "var g = new File('$DIR/ten'); g.open('r');\n"
                   "var end = g.seek(-1); var tail = g.read(10); var two = g.seek(2); var three = g.read(3);\n"
                   "print(' ', end, tail, ' ', two, three, g.read());\n"
                   "var len = g.length; var first = g.close(); var second = g.close();\n"
                   "print(' ', len, ' ', first, second, g.isOpened());\n"),
            "[a][b][] true true 99 223456789 10 truefalsefalse");
}

TEST_F(FileObject, ReadsBytesUnconvertedAcrossBufferEnds) {
  std::string big;
  // The blank and tab before each line feed are there to be stripped. The text comes to almost
  // 249,000 bytes, and it has to stay larger than the read-ahead buffer for lines to fall across
  // its ends.
  for (int i = 0; i < 20000; ++i) big += "line " + std::to_string(i) + "\t \n";
  // The explicit length of 4 keeps the NUL and the byte after it; without it the string would stop
  // at the NUL. This unfinished line is the 20001st that the script counts.
  big += std::string("\x82\xa0\x00\xff", 4);
  writeFile(dir / "big", big);
  // Lines across the read-ahead buffer's ends come back whole; the last, without a line
  // feed, unchanged (NUL and high bytes included).
  const std::string out = Output("var f = new File('$DIR/big'); f.open(); var n = 0; var last;\n"
                                 "while (!f.eof()) { last = f.readln(); n++; }\n"
                                 "print(n, ' ', escape(last));\n");
  EXPECT_EQ(out, "20001 %82%A0%00%FF");
}

TEST_F(FileObject, ReadsLinesLongerThanTheBufferAndAfterSeeks) {
  // A line several times the read-ahead buffer, a lone CR inside a line (not a line end),
  // and a last line ending in CR without a line feed (unchanged).
  writeFile(dir / "long", std::string(200000, 'x') + " \r\n" + "a\rb\n" + "tail\r");
  // Seeking has to discard or reposition what was read ahead, since each seek here is followed by
  // a read elsewhere in the file. read(4) from 199999 returns the last x, the blank, CR and LF
  // unstripped, which escape shows as x+%0D%0A, and the next readln goes on from exactly there.
  EXPECT_EQ(Output("var f = new File('$DIR/long'); f.open();\n"
                   "var a = f.readln(); var b = f.readln(); var c = f.readln(); var end = f.eof();\n"
                   "var back = f.seek(200003); var again = f.readln(); f.seek(199999);\n"
                   "var bytes = f.read(4); var next = f.readln(); f.seek(0);\n"
                   "print(a.length, ' ', escape(b), ' ', escape(c), ' ', end, ' ', f.readln().length, ' ',\n"
                   "      back, ' ', escape(again), ' ', escape(bytes), ' ', escape(next));\n"),
            "200000 a%0Db tail%0D true 200000 200003 a%0Db x+%0D%0A a%0Db");
}

TEST_F(FileObject, PathAndStreamFailuresNameTheFile) {
  // The cases share one folder and run in order. Several end with x still open for writing and the
  // next opens it with 'w' again, so a finished script must have let go of its files. seek(-1)
  // fails because x is still empty and one byte before its end would lie before its start.
  const struct {
    const char* source;
    const char* message;
  } cases[] = {
      {"new File('$DIR/none').open();", "can not open: $DIR/none"},
      {"new File('$DIR/').open('w');", "can not open: $DIR/"},
      {"new File('$DIR/x').read();", "read error: $DIR/x"},
      {"new File('$DIR/x').readln();", "read error: $DIR/x"},
      {"var f = new File('$DIR/w'); f.open('w'); f.write('ab'); f.seek(0); f.read();", "read error: $DIR/w"},
      {"var f = new File('$DIR/w'); f.open('w'); f.read(1);", "read error: $DIR/w"},
      {"new File('$DIR/x').write('a');", "write error: $DIR/x"},
      {"var f = new File('$DIR/x'); f.open('w'); f.write();", "write error: $DIR/x"},
      {"var f = new File('$DIR/x'); f.open('w'); f.writeln();", "write error: $DIR/x"},
      {"var f = new File('$DIR/x'); f.open('w'); f.close(); f.open(); f.write('a');", "write error: $DIR/x"},
      {"var f = new File('$DIR/x'); f.open('w'); f.seek();", "seek error: $DIR/x"},
      {"var f = new File('$DIR/x'); f.open('w'); f.seek(-1);", "seek error: $DIR/x"},
      {"new File('$DIR/x').eof();", "eof error: $DIR/x"},
      {"new File('$DIR/none').remove();", "remove error: $DIR/none"},
      {"new File('$DIR/none').renameTo('$DIR/y');", "rename error: $DIR/none"},
      {"new File('$DIR/none').renameTo();", "rename error: $DIR/none"},
      {"new File('$DIR/none').copyTo('$DIR/y');", "copy error: $DIR/none"},
  };
  for (const auto& c : cases) {
    const Outcome o = Run(c.source);
    // Only the error's name and its tail are compared; whatever stands between them, such as a
    // position, is left open.
    EXPECT_NE(o.error.find("EFileError"), std::string::npos) << c.source << ": " << o.error;
    EXPECT_TRUE(o.error.ends_with("=> " + Expand(c.message))) << c.source << ": " << o.error;
  }
}

TEST_F(FileObject, RenameNeverReplacesAndCopyReplacesWhole) {
  writeFile(dir / "a", "A");
  writeFile(dir / "b", "B");
  // The target exists, so the rename must fail and leave b with its old content, which the next
  // check reads back.
  EXPECT_EQ(Run("var f = new File('$DIR/a'); f.renameTo('$DIR/b');").error.ends_with(Expand("rename error: $DIR/a")),
            true);
  EXPECT_EQ(readFile(dir / "b"), "B");
  // The rename is made while f is open for writing: it closes the file, and the object then goes
  // by the new name. copyTo, in contrast, overwrites the existing b and leaves the object's name
  // alone, so remove deletes c and not the copy.
  EXPECT_EQ(Output("var f = new File('$DIR/a'); f.open('w'); f.write('AA');\n"
                   "var renamed = f.renameTo('$DIR/c');\n"
                   "print(renamed, ' ', f.filename == '$DIR/c', f.isOpened(), File.exists('$DIR/a'));\n"
                   "var copied = f.copyTo('$DIR/b'); print(' ', copied, f.filename == '$DIR/c');\n"
                   "var removed = f.remove(); print(' ', removed, f.exists());\n"),
            "true truefalsefalse truetrue truefalse");
  EXPECT_EQ(readFile(dir / "b"), "AA");
  EXPECT_FALSE(std::filesystem::exists(dir / "c"));
}

TEST_F(FileObject, AnswersPathQuestions) {
  writeFile(dir / "here.txt", "");
  // The extension is looked for in the last path component only, so /a.d/b has none and changeExt
  // turns /x.y/a into /x.y/a.bak. extractPath keeps the closing slash and extractDir drops it,
  // except for the root, where the slash is all there is. File.exists is false for a folder.
  const struct {
    const char* call;
    const char* result;
  } cases[] = {
      {"File.extractName('/a/b.tar.gz')", "b.tar.gz"},
      {"File.extractPath('/a/b.txt')", "/a/"},
      {"File.extractDir('/a/b.txt')", "/a"},
      {"File.extractDir('/b.txt')", "/"},
      {"File.extractDir('b.txt')", ""},
      {"File.extractDrive('/a/b.txt')", ""},
      {"File.extractExt('/a.d/b')", ""},
      {"File.extractExt('/a/b.TXT')", ".TXT"},
      {"File.changeExt('a.txt', '.bak')", "a.bak"},
      {"File.changeExt('/x.y/a', '.bak')", "/x.y/a.bak"},
      {"new File('n.txt').changeExt('.md')", "n.md"},
      {"File.changeExt() === null", "true"},
      {"File.expandUNCFilename('/a/./b/../c//d')", "/a/c/d"},
      {"File.expandUNCFilename('/a/b/')", "/a/b/"},
      {"File.extractShortPathName('$DIR/here.txt') == '$DIR/here.txt'", "true"},
      {"File.extractShortPathName('$DIR/none')", ""},
      {"File.exists('$DIR/here.txt') + ' ' + File.exists('$DIR') + ' ' + File.exists('$DIR/none')", "true false false"},
      {"new File('$DIR/here.txt').toString() == '$DIR/here.txt'", "true"},
      {"File.filename + '|' + File.path", "|"},
  };
  // Every call is wrapped in print, so the expected results are texts, "true" and "false"
  // included.
  for (const auto& c : cases) EXPECT_EQ(Output(std::string("print(") + c.call + ");"), c.result) << c.call;
}

TEST_F(FileObject, RelativePathsExpandAgainstTheCurrentDirectory) {
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.str());
  // No folder named sub is created here, so the .. is resolved from the text of the path, without
  // asking the file system.
  EXPECT_EQ(Output("print(File.expandUNCFilename('sub/../x.txt'));"), Expand("$DIR/x.txt"));
  // The current directory belongs to the whole process, and tests that run later would otherwise
  // start in this temporary folder.
  std::filesystem::current_path(previous);
}

TEST_F(FileObject, LastModifiedIsTheFileTimeAndLengthWorksClosed) {
  writeFile(dir / "t", "1234");
  // The first entry is the access time and the second the modification time. The script reports
  // milliseconds, so 1000000000 seconds comes back as 1000000000000.
  const timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
  utimensat(AT_FDCWD, (dir / "t").c_str(), times, 0);
  // A file that does not exist answers with length 0 and a recent time instead of raising an
  // error.
  EXPECT_EQ(Output("var f = new File('$DIR/t'); print(f.lastModified.getTime(), ' ', f.length, ' ',\n"
                   "new File('$DIR/none').length, ' ', new File('$DIR/none').lastModified.getTime() > 1600000000000);"),
            "1000000000000 4 0 true");
}

// The mode letters and what a second opener of the same file gets while the first holds
// it; the same rules hold between two objects of one script as between two processes.
struct SharingCase {
  const char* name;
  // Mode letters for open; an empty string stands for calling open without an argument.
  const char* first;
  const char* second;
  bool secondOpens;
};

class FileSharing : public ScriptInFolder, public ::testing::WithParamInterface<SharingCase> {};

TEST_P(FileSharing, SecondOpenerGetsThePartsAnswer) {
  writeFile(dir / "shared", "x");
  const SharingCase& c = GetParam();
  const std::string mode1 = *c.first ? std::string("'") + c.first + "'" : "";
  const std::string mode2 = *c.second ? std::string("'") + c.second + "'" : "";
  // The last open comes after both objects have closed and must succeed in every case, which shows
  // that a refusal lasts only as long as the other holder. b.close() also runs when b was never
  // opened, and must not raise.
  const std::string out = Output("var a = new File('$DIR/shared'); a.open(" + mode1 +
                                 ");\nvar b = new File('$DIR/shared');\n"
                                 "try { b.open(" + mode2 + "); print('opened'); } catch (e) { print(e); }\n"
                                 "a.close(); b.close(); b.open(" + mode2 + "); print(' ', b.isOpened());");
  EXPECT_EQ(out, std::string(c.secondOpens ? "opened" : "EFileError") + " true");
}

// Conflicts count in both directions: an opener is refused when the holder forbids its access, and
// also when its own mode forbids what the holder already has. That is why "r" fails as the second
// opener after a plain reader. "D" works like "d", so case does not matter in a mode. The names
// become part of the test names and must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Modes, FileSharing,
                         ::testing::Values(SharingCase{"DefaultThenDefault", "", "", true},
                                           SharingCase{"DenyWriteThenDenyWrite", "d", "D", true},
                                           SharingCase{"ReaderThenWriter", "", "wd", false},
                                           SharingCase{"WriterThenReader", "wd", "d", false},
                                           SharingCase{"WriterThenWriter", "wd", "wd", false},
                                           SharingCase{"ExclusiveReaderThenReader", "r", "", false},
                                           SharingCase{"ReaderThenExclusiveReader", "", "r", false},
                                           SharingCase{"ExclusiveWriterThenReader", "w", "d", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A child process holds the file; the kernel lets go of it when the child dies.
TEST_F(FileObject, AnotherProcessHoldingTheFileRefusesUntilItDies) {
  writeFile(dir / "held", "x");
  // Declared before the child object because the lambda captures it by reference and must not
  // outlive it.
  TFileStream stream;
  testing::THoldingChild child(
      [&] { return stream.Open(dir / "held", TFileStream::Access::Write, TFileStream::Sharing::DenyWrite); });
  // Stops the test here if the child did not get the file, since a refusal would then prove
  // nothing.
  ASSERT_TRUE(child.Holds());
  EXPECT_EQ(Output("var f = new File('$DIR/held'); try { f.open(); } catch (e) { print(e); }"), "EFileError");
  // The next script opens the file at once, so the child's hold must be gone by the time Kill
  // returns.
  child.Kill();
  EXPECT_EQ(Output("var f = new File('$DIR/held'); print(f.open());"), "true");
}

}  // namespace
}  // namespace scrivel
