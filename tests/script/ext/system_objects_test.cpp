/*
 * Tests the script objects that reach the operating system or the host: checksums, Base64, program
 * start, named mutexes, file choosers, keyboard, mouse and clipboard. The command line splitter
 * and the checksums are first checked directly in C++; the rest runs as small scripts in a fresh
 * folder and compares what they print. Started programs are not waited for by the script calls, so
 * those tests poll for the files the programs write. A fake host replaces the window system and
 * records what it is asked.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "script/ext/checksums.h"
#include "script/ext/command_line.h"
#include "script/ext/named_mutex.h"
#include "script/ext/script_in_folder.h"
#include <deque>

namespace scrivel {
namespace {

using testing::ScriptInFolder;
using tavolin::testing::readFile;
using tavolin::testing::writeFile;
namespace fs = std::filesystem;

// Quotes group words and are removed, and quoted parts that touch form one word, so 'it''s'
// becomes its. Inside double quotes a backslash is dropped before a quote but kept before n. An
// empty pair of quotes still counts as a word. Dollar signs, stars and tildes pass through as they
// are.
TEST(CommandLine, SplitsAsAShellWithoutExpanding) {
  const struct {
    const char* line;
    std::vector<std::string> words;
  } cases[] = {
      {"  prog  a\tb ", {"prog", "a", "b"}},
      {"prog 'a b' \"c d\" e\\ f", {"prog", "a b", "c d", "e f"}},
      {"prog '$HOME' \"$HOME\" *.txt ~", {"prog", "$HOME", "$HOME", "*.txt", "~"}},
      {"prog \"say \\\"hi\\\" \\n\" 'it''s' \"\"", {"prog", "say \"hi\" \\n", "its", ""}},
      {"prog a\"b\"'c'", {"prog", "abc"}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(splitCommandLine(c.line), c.words) << c.line;
}

// The reference: one bit at a time, as the catalogue defines the checksums.
std::pair<std::uint16_t, std::uint32_t> bitwise(const std::string& bytes) {
  // Both registers start with all bits set, so an empty input gives 0xFFFF for the first and,
  // after the final inversion, 0 for the second.
  std::uint16_t c16 = 0xFFFF;
  std::uint32_t c32 = 0xFFFFFFFF;
  for (unsigned char b : bytes) {
    c16 ^= b;
    c32 ^= b;
    for (int k = 0; k < 8; ++k) {
      // The lowest bit leaves first, and the constant is mixed in only when that bit was one. The
      // cast is needed because the 16-bit value is widened to int by the shift.
      c16 = (c16 & 1) ? static_cast<std::uint16_t>((c16 >> 1) ^ 0x8408) : static_cast<std::uint16_t>(c16 >> 1);
      c32 = (c32 & 1) ? (c32 >> 1) ^ 0xEDB88320u : c32 >> 1;
    }
  }
  // Only the 32-bit value is inverted at the end.
  return {c16, ~c32};
}

TEST(Checksums, AgreeWithTheBitwiseDefinitionInAnyPieces) {
  // The fixed seed gives the same bytes in each run, so a failing length can be repeated.
  std::mt19937 random(7);
  // Short pieces take the table path, long ones the block folding with its table tail.
  for (std::size_t length : {0u, 1u, 7u, 8u, 9u, 63u, 64u, 65u, 80u, 1000u, 100003u}) {
    std::string bytes(length, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    const auto expected = bitwise(bytes);
    TChecksums whole;
    whole.Update(bytes);
    EXPECT_EQ(whole.Crc16(), expected.first) << length;
    EXPECT_EQ(whole.Crc32(), expected.second) << length;
    // The result must not depend on how the input is cut. Length 1000 in pieces of 777 leaves a
    // last piece of 223, since substr stops at the end; length 0 makes no call, so a fresh object
    // must already hold the right values.
    for (std::size_t piece : {5u, 70u, 777u}) {
      TChecksums pieces;
      for (std::size_t at = 0; at < length; at += piece) pieces.Update(std::string_view(bytes).substr(at, piece));
      EXPECT_EQ(pieces.Crc16(), expected.first) << length << " in pieces of " << piece;
      EXPECT_EQ(pieces.Crc32(), expected.second) << length << " in pieces of " << piece;
    }
  }
}

using SystemObjects = ScriptInFolder;

TEST_F(SystemObjects, CrcOfTextsAndFiles) {
  writeFile(dir / "digits", "123456789");
  // A new object reads 65535 and -1, the starting registers, while calculating an empty text gives
  // 65535 and 0. Scripts see the 32-bit value as a signed number, hence the negative results. A
  // file that cannot be read puts the starting values back, so an old result is not mistaken for
  // the new file's.
  EXPECT_EQ(Output("var c = new CRC(); print(c.CRC16, ' ', c.CRC32, ' ');\n"
                   "c.calc('123456789'); print(c.CRC16, ' ', c.CRC32, ' ');\n"
                   "c.calc(''); print(c.CRC16, ' ', c.CRC32, ' ');\n"
                   "var same = c.calcFile('$DIR/digits') == c; print(same, ' ', c.CRC16, ' ', c.CRC32, ' ');\n"
                   "try { c.calcFile('$DIR/none'); } catch (e) { print(e, ' ', c.CRC16, ' ', c.CRC32); }"),
            "65535 -1 28561 -873187034 65535 0 true 28561 -873187034 ECRCError 65535 -1");
  for (const char* source : {"CRC.calc();", "CRC.calcFile();", "CRC.calcFile('$DIR');"}) {
    EXPECT_TRUE(Run(source).error.ends_with("error")) << source << Run(source).error;
  }
}

TEST_F(SystemObjects, Base64ConvertsAndRequiresItsArgument) {
  // The zero byte shows that encoding does not stop at a string end. The header is written in
  // ISO-2022-JP but decodes to the bytes 82 B0, which is Shift-JIS; escape makes them visible.
  EXPECT_EQ(Output("print(Base64.encode('abc' + String.fromCharCode(0)), ' ', Base64.decode('YWJj'), ' ',\n"
                   "Base64.encodeHeader('abc'), ' ', escape(Base64.decodeHeader('=?ISO-2022-JP?B?GyRCJDIbKEI=?=')));"),
            "YWJjAA== abc abc %82%B0");
  for (const char* name : {"encode", "decode", "encodeHeader", "decodeHeader"}) {
    EXPECT_EQ(Run(std::string("Base64.") + name + "();").error,
              std::string("Exception: EBase64Error(1) => ") + name + " error");
  }
}

// winExec must leave no child of this process behind. In the check further down, waitpid answers
// -1 when there is no child at all; 0 would mean that one is still running.
TEST_F(SystemObjects, WinExecStartsDetachedWithoutZombies) {
  const std::string marker = dir / "started";
  // The quoting is undone in three layers: C++, the script string, then the command line splitter.
  // sh finally receives 'a b' as $0 and the marker's path as $1.
  EXPECT_EQ(Output("print(Win32.winExec(\"sh -c 'echo \\\"$0\\\" > \\\"$1\\\"' 'a b' '" + marker + "'\"), ' ',\n"
                   "Win32.winExec('$DIR/no-such-program'), Win32.winExec(''));"),
            "true falsefalse");
  // The call returns before the program has written anything, so the marker gets up to 200 waits
  // of 10 ms.
  for (int i = 0; i < 200 && readFile(marker).empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(readFile(marker), "a b\n");
  // The program was reparented: nothing is left for this process to reap.
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(Run("Win32.winExec();").error, "Exception: EWin32Error(1) => winExec error");
  EXPECT_EQ(Run("Win32.shellExecute('open');").error, "Exception: EWin32Error(1) => shellExecute error");
}

TEST_F(SystemObjects, ShellExecuteOpensThroughXdgOpen) {
  // A stand-in for the desktop's opener that records what it was given.
  const std::string bin = dir / "bin";
  writeFile(bin + "/xdg-open", "#!/bin/sh\necho \"$@\" > \"" + dir.str() + "opened\"\n");
  chmod((bin + "/xdg-open").c_str(), 0755);
  // The tool writes its working folder on the first line and its arguments on the second, which
  // shows whether both were handed over.
  writeFile(dir / "tool", "#!/bin/sh\npwd > \"" + dir.str() + "ran\"; echo \"$@\" >> \"" + dir.str() + "ran\"\n");
  chmod((dir / "tool").c_str(), 0755);
  const std::string path = getenv("PATH");
  setenv("PATH", (bin + ":" + path).c_str(), 1);
  // An ordinary file goes to the opener, an executable is run directly with its own arguments and
  // folder, and the verb "print" is refused. The verb's letter case does not matter.
  EXPECT_EQ(Output("print(Win32.shellExecute('open', '$DIR/some file.txt'), Win32.shellExecute('print', '$DIR/x'),\n"
                   "Win32.shellExecute('OPEN', '$DIR/tool', '-a \"b c\"', '$DIR/bin'));"),
            "truefalsetrue");
  setenv("PATH", path.c_str(), 1);
  // The first and last line feed of "ran" are the same position until its second line has arrived;
  // with no line feed both searches answer npos. The loop therefore waits for both lines as well
  // as for the opener's output.
  for (int i = 0; i < 200 && (readFile(dir / "opened").empty() || readFile(dir / "ran").find('\n') == readFile(dir / "ran").rfind('\n')); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(readFile(dir / "opened"), dir.str() + "some file.txt\n");
  EXPECT_EQ(readFile(dir / "ran"), bin + "\n-a b c\n");
}

TEST_F(SystemObjects, SleepAndTickCount) {
  // 29 instead of 30 leaves room for tick counts cut to whole milliseconds.
  EXPECT_EQ(Output("var t = Win32.getTickCount(); var w = Win32.sleep(30); var d = Win32.getTickCount() - t;\n"
                   "print(w == Win32, ' ', d >= 29, ' ', Win32.sleep() == Win32);"),
            "true true true");
}

TEST_F(SystemObjects, MutexOwnershipBetweenHandles) {
  // One handle may lock repeatedly and has to unlock as often: a locks twice, so b still fails
  // after the first unlock and succeeds after the second. The timeout of 50 keeps b's failing
  // attempts short. The name contains a space and a slash, so it need not be a valid file name.
  // Mutexes without a name are independent of each other, which is why p and q both get their
  // lock.
  EXPECT_EQ(Output("var a = new Mutex('shared name/x'); var b = new Mutex('shared name/x'); b.timeout = 50;\n"
                   "print(a.existed, b.existed, b.exists(), ' ', a.lock() == a, a.tryLock(), ' ');\n"
                   "print(b.tryLock(), ' '); a.unlock(); print(b.tryLock(), ' '); a.unlock(); print(b.tryLock());\n"
                   "var p = new Mutex(); var q = new Mutex(); print(' ', p.existed, p.tryLock(), q.tryLock(), p.timeout);"),
            "falsetruetrue truetrue false false true falsetruetrue10000");
}

// The child's mutex is never deleted, so its handle stays open until the process is killed.
TEST_F(SystemObjects, MutexHeldByAnotherProcessIsFreedWhenItDies) {
  // Made in the child: a handle opened before the fork would share its locks with it.
  testing::THoldingChild child([] { return (new TNamedMutex("across"))->TryLock(0); });
  // Without a lock in the child, the expectations below would prove nothing, so the test stops
  // here.
  ASSERT_TRUE(child.Holds());
  EXPECT_EQ(Output("var m = new Mutex('across'); m.timeout = 100; print(m.existed, m.tryLock());"), "truefalse");
  child.Kill();
  // Kill waits for the child to end, so its hold is gone by now and the name counts as new again.
  EXPECT_EQ(Output("var m = new Mutex('across'); m.timeout = 1000; print(m.existed, m.tryLock());"), "falsetrue");
}

// A host with scripted answers for the choosers, the input state and the clipboard.
class FakeHost : public THostServices, public TInputState {
 public:
  bool ProcessEvents() override { return true; }
  bool IsConsole() const override { return true; }
  TDialogServices& Dialogs() override { return dialogs; }
  const TInputState& Input() const override { return *this; }
  // Just one key is down at a time, the one stored in `down`.
  bool KeyDown(std::int32_t vk) const override { return vk == down; }
  TPointerState Pointer() const override { return {12, 34, true, false, true}; }
  bool HasClipboardText() override { return clip.has_value(); }
  // The question mark would show up in a script's output if the text were read without asking
  // first whether there is any.
  std::string ClipboardText() override { return clip.value_or("?"); }
  void SetClipboardText(const std::string& text) override { clip = text; }

  struct Choosers : TDialogServices {
    std::vector<std::string> ShowFileDialog(const FileDialogRequest& request) override {
      requests.push_back(request);
      // The answer stays in the queue, so the same paths serve further dialogs until a test clears
      // them.
      return answers.empty() ? std::vector<std::string>{} : answers.front();
    }
    std::vector<FileDialogRequest> requests;
    std::deque<std::vector<std::string>> answers;
  } dialogs;
  std::int32_t down = 0;
  std::optional<std::string> clip;
};

TEST_F(SystemObjects, DialogHandsFiltersAndTitlesToTheHost) {
  FakeHost host;
  host.dialogs.answers.push_back({"/a", "/b"});
  // Both calls get the same two paths: openFile keeps the first, openFiles returns them all.
  // Filters alternate between name and pattern, so two pairs count as 4.
  EXPECT_EQ(Output("var d = new Dialog(' Text files ', '*.txt;*.log', 'All', '*.*');\n"
                   "var one = d.openFile('Pick', '/start/x.txt'); var many = d.openFiles();\n"
                   "print(one, ' ', many.commaText, ' ', d.filters.count);",
                   &host),
            "/a /a,/b 4");
  // No paths means the user cancelled: choosers for a single path give null, openFiles an empty
  // list.
  host.dialogs.answers.clear();
  EXPECT_EQ(Output("var d = new Dialog(); var saved = d.saveFile(); var folder = d.openFolder('F');\n"
                   "print(saved === null, folder === null, d.openFiles().count);",
                   &host),
            "truetrue0");
  // Two requests came from the first script and three from the second, in call order.
  ASSERT_EQ(host.dialogs.requests.size(), 5u);
  EXPECT_EQ(host.dialogs.requests[0].kind, FileDialogRequest::Kind::Open);
  EXPECT_EQ(host.dialogs.requests[0].title, "Pick");
  EXPECT_EQ(host.dialogs.requests[0].initialPath, "/start/x.txt");
  EXPECT_EQ(host.dialogs.requests[0].filter, "Text files|*.txt;*.log|All|*.*");
  EXPECT_EQ(host.dialogs.requests[1].kind, FileDialogRequest::Kind::OpenMany);
  // Without a title the program's short name is used, and without a start path the current folder
  // with a slash at its end.
  EXPECT_EQ(host.dialogs.requests[1].title, program_invocation_short_name);
  EXPECT_EQ(host.dialogs.requests[2].kind, FileDialogRequest::Kind::Save);
  EXPECT_EQ(host.dialogs.requests[2].filter, "");
  EXPECT_EQ(host.dialogs.requests[3].kind, FileDialogRequest::Kind::Folder);
  EXPECT_EQ(host.dialogs.requests[3].initialPath, fs::current_path().string() + "/");
}

TEST_F(SystemObjects, KeyboardMouseAndClipboardAskTheHost) {
  FakeHost host;
  // 0x10 is the 16 that the script asks for, and it is the code behind Keyboard.shift.
  host.down = 0x10;
  EXPECT_EQ(Output("print(Keyboard.shift, Keyboard.ctrl, Keyboard.alt, ' ', Keyboard.isDown(16), Keyboard.isDown('A'),\n"
                   "' ', typeof(Keyboard.isDown()), ' ', typeof(Keyboard.isDown(0)));",
                   &host),
            "truefalsefalse truefalse undefined undefined");
  // A letter and its character code name the same key, so 'A' and 65 agree.
  host.down = 'A';
  EXPECT_EQ(Output("print(Keyboard.isDown('A'), Keyboard.isDown(65), ' ', Mouse.x, ',', Mouse.y, ' ',\n"
                   "Mouse.lbutton, Mouse.mbutton, Mouse.rbutton);",
                   &host),
            "truetrue 12,34 truefalsetrue");
  // An empty clipboard reads as an empty text. Clipboard printed as an object gives its current
  // text.
  EXPECT_EQ(Output("print('[', Clipboard.asText, ']', Clipboard.hasText(), ' '); Clipboard.asText = 'copied';\n"
                   "print(Clipboard.asText, Clipboard.hasText(), ' ', Clipboard);",
                   &host),
            "[]false copiedtrue copied");
  // Without a window system every answer is neutral.
  EXPECT_EQ(Output("Clipboard.asText = 'x'; print(Keyboard.shift, Mouse.x, Mouse.lbutton, '[', Clipboard.asText, ']');"),
            "false0false[]");
}

}  // namespace
}  // namespace scrivel
