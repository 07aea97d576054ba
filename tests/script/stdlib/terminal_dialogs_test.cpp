/*
 * Runs the text-mode dialogs against streams in memory: each case supplies the typed input, then
 * checks the returned answer and, in places, the written text. The Terminal helper owns both
 * streams and the dialogs object built on them, and a case creates its own so that no input is
 * left over from another. Cases with Interactive::No show that typed input does not decide the
 * answer there.
 */
#include "script/stdlib/terminal_dialogs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace scrivel {
namespace {

// A terminal fed with `input`, recording what the dialogs write.
class Terminal {
 public:
  // The input stream reads straight from input_, which therefore has to be set up first and stay
  // unchanged. fmemopen may refuse a size of 0, so empty input is opened over the string's
  // terminating byte.
  explicit Terminal(const std::string& input, Interactive interactive = Interactive::Yes)
      : input_(input), in_(fmemopen(input_.data(), input_.size() + (input_.empty() ? 1 : 0), "r")),
        err_(open_memstream(&buffer_, &size_)), dialogs_(in_, err_, interactive, "scrivel") {}
  // Closing err_ still writes to buffer_, so the buffer is freed last; memory from open_memstream
  // belongs to the caller.
  ~Terminal() {
    std::fclose(in_);
    std::fclose(err_);
    std::free(buffer_);
  }
  TTerminalDialogs& dialogs() { return dialogs_; }
  std::string written() {
    // buffer_ and size_ are only up to date after a flush or close of the stream.
    std::fflush(err_);
    return std::string(buffer_, size_);
  }

 private:
  std::string input_;
  std::FILE* in_;
  // Declared before err_ because members are initialised in this order; otherwise these
  // initialisers would run after open_memstream and could overwrite what it stored.
  char* buffer_ = nullptr;
  std::size_t size_ = 0;
  std::FILE* err_;
  TTerminalDialogs dialogs_;
};

TEST(TerminalDialogs, MessageBoxReadsAChoice) {
  struct Case { std::int32_t flags; std::string input; Interactive interactive; MessageAnswer answer; };
  // An empty line takes the default, Ok for 0x21 and No for 0x103, but end of input gives Cancel
  // for 0x21. Choices can be typed as a number or a letter, and a line that fits none is passed
  // over: "what" is skipped and "r" answers Retry.
  const Case cases[] = {
      {0x30, "", Interactive::Yes, MessageAnswer::Ok},
      {0x21, "\n", Interactive::Yes, MessageAnswer::Ok},
      {0x21, "2\n", Interactive::Yes, MessageAnswer::Cancel},
      {0x21, "", Interactive::Yes, MessageAnswer::Cancel},
      {0x21, "1\n", Interactive::No, MessageAnswer::Cancel},
      {4, "n\n", Interactive::Yes, MessageAnswer::No},
      {4, "", Interactive::No, MessageAnswer::No},
      {0x103, "\n", Interactive::Yes, MessageAnswer::No},
      {2, "what\nr\n", Interactive::Yes, MessageAnswer::Retry},
  };
  for (const auto& c : cases) {
    Terminal t(c.input, c.interactive);
    EXPECT_EQ(t.dialogs().ShowMessageBox({"Go?", "Title", c.flags}), c.answer) << c.flags << " " << c.input;
    // rfind with position 0 can only match at the start, so this tests for a prefix.
    EXPECT_EQ(t.written().rfind("[Title] Go?\n", 0), 0u);
  }
}

TEST(TerminalDialogs, PromptAndTextAreaReadLines) {
  {
    Terminal t("typed\n");
    EXPECT_EQ(t.dialogs().ShowPrompt({"Name?", "dflt", 0, "T"}), "typed");
  }
  {
    Terminal t("\n");
    EXPECT_EQ(t.dialogs().ShowPrompt({"Name?", "dflt", 0, "T"}), "dflt");
  }
  {
    Terminal t("typed\n", Interactive::No);
    // The default text stands in for an empty line only; without interaction there is no answer at
    // all.
    EXPECT_EQ(t.dialogs().ShowPrompt({"Name?", "dflt", 0, "T"}), std::nullopt);
  }
  {
    Terminal t("one\ntwo\n");
    TextAreaRequest request;
    // Lines are read until the input ends, and each comes back with CR LF, the last one included.
    EXPECT_EQ(t.dialogs().ShowTextArea(request), "one\r\ntwo\r\n");
  }
}

TEST(TerminalDialogs, CheckListSetsMarksFromNumbers) {
  CheckListRequest request;
  request.items = {"a", "b", "c"};
  request.checked = {true, false, false};
  request.index = 1;
  {
    // The numbers start at 1 and replace the old marks instead of adding to them: "2 3" clears "a"
    // and marks "b" and "c". The index stays as requested.
    Terminal t("2 3\n");
    const CheckListResult r = t.dialogs().ShowCheckList(request);
    EXPECT_TRUE(r.accepted);
    EXPECT_EQ(r.checked, (std::vector<bool>{false, true, true}));
    EXPECT_EQ(r.index, 1);
    EXPECT_NE(t.written().find("1) [x] a\n2) [ ] b\n"), std::string::npos);
  }
  {
    Terminal t("", Interactive::No);
    EXPECT_FALSE(t.dialogs().ShowCheckList(request).accepted);
  }
}

TEST(TerminalDialogs, FileChoosersReadPaths) {
  using Kind = FileDialogRequest::Kind;
  struct Case {
    Kind kind;
    std::string initial;
    std::string input;
    Interactive interactive;
    std::vector<std::string> paths;
  };
  // Open takes one line and falls back to the initial path when it is empty. OpenMany reads until
  // an empty line, so "/c" is not picked up, and it ignores the initial path.
  const Case cases[] = {
      {Kind::Open, "", "/a/b.txt\n/c\n", Interactive::Yes, {"/a/b.txt"}},
      {Kind::Save, "/start.txt", "\n", Interactive::Yes, {"/start.txt"}},
      {Kind::Folder, "", "\n", Interactive::Yes, {}},
      {Kind::Open, "/x", "\n", Interactive::Yes, {"/x"}},
      {Kind::OpenMany, "/x", "/a\n/b\n\n/c\n", Interactive::Yes, {"/a", "/b"}},
      {Kind::OpenMany, "/x", "\n", Interactive::Yes, {}},
      {Kind::Open, "/x", "/typed\n", Interactive::No, {}},
  };
  for (const auto& c : cases) {
    Terminal t(c.input, c.interactive);
    EXPECT_EQ(t.dialogs().ShowFileDialog({c.kind, "Pick", c.initial, "Text|*.txt"}), c.paths) << c.input;
    EXPECT_EQ(t.written().rfind("[Pick] ", 0), 0u);
  }
}

}  // namespace
}  // namespace scrivel
