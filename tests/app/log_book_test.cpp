/*
 * Exercises the process-wide TLogBook together with its two followers: the log window, which
 * filters the entries, and the error mark, which sits on the corner of a failing skin. Entries
 * arrive through Add, and an error counts as unseen until the log window is shown or MarkSeen is
 * called, which also hides the mark.
 */
#include "app/log_book.h"

#include <gtest/gtest.h>


#include <iostream>
#include <sstream>

#include "app/error_mark.h"
#include "app/log_window.h"

namespace tavolin {
namespace {

class LogBookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The book outlives each test, so entries and unseen errors left by an earlier one would upset
    // the counts here.
    book.Clear();
    book.MarkSeen();
  }
  TLogBook& book = TLogBook::Instance();
};

TEST_F(LogBookTest, EveryLineIsAnEntryAndEchoNamesTheSkin) {
  std::ostringstream err;
  std::streambuf* previous = std::cerr.rdbuf(err.rdbuf());
  book.Add("/skins/a/clock.xml", LogLevel::Output, "one\r\ntwo\r\n\r\n", TScriptLog::ToStderr);
  book.Add("/skins/a/clock.xml", LogLevel::Output, "silent", TScriptLog::Silent);
  // The buffer goes back before the first ASSERT, which returns on failure: cerr would otherwise
  // keep pointing into the destroyed err.
  std::cerr.rdbuf(previous);
  // The blank line at the end of the first text makes no entry, so the three are "one", "two" and
  // "silent".
  ASSERT_EQ(book.Entries().size(), 3u);
  EXPECT_EQ(book.Entries()[0].text, "one");
  EXPECT_EQ(book.Entries()[1].text, "two");
  EXPECT_EQ(err.str(), "clock.xml: one\nclock.xml: two\n");
}

TEST_F(LogBookTest, OldestEntriesGoFirst) {
  // Two more than fit: entries "0" and "1" drop out and "2" becomes the front.
  for (std::size_t i = 0; i < TLogBook::kCapacity + 2; ++i) {
    book.Add("/s/a.xml", LogLevel::Output, std::to_string(i), TScriptLog::Silent);
  }
  EXPECT_EQ(book.Entries().size(), TLogBook::kCapacity);
  EXPECT_EQ(book.Entries().front().text, "2");
}

TEST_F(LogBookTest, ErrorsStayUnseenUntilTheLogIsOpened) {
  book.Add("/s/a.xml", LogLevel::Warning, "a warning", TScriptLog::Silent);
  EXPECT_FALSE(book.HasUnseenError("/s/a.xml"));
  book.Add("/s/a.xml", LogLevel::Error, "Exception: ENameError(3) => x", TScriptLog::Silent);
  EXPECT_TRUE(book.HasUnseenError("/s/a.xml"));
  EXPECT_FALSE(book.HasUnseenError("/s/b.xml"));
  TLogWindow window(book);
  window.show();
  EXPECT_FALSE(book.HasUnseenError("/s/a.xml"));
}

TEST_F(LogBookTest, WindowFiltersBySkinAndLevel) {
  TLogWindow window(book);
  book.Add("/s/clock.xml", LogLevel::Error, "Exception: ENameError(3) => x", TScriptLog::Silent);
  book.Add("/s/clock.xml", LogLevel::Output, "tick", TScriptLog::Silent);
  book.Add("/s/memo.xml", LogLevel::Output, "saved", TScriptLog::Silent);
  auto texts = [&] {
    QStringList shown;
    // The message starts at the fourth tab-separated field. With no end given, section() also
    // keeps tabs inside the message.
    for (const QString& line : window.VisibleText().split('\n', Qt::SkipEmptyParts)) shown << line.section('\t', 3);
    return shown;
  };
  EXPECT_EQ(texts(), (QStringList{"Exception: ENameError(3) => x", "tick", "saved"}));
  window.SetSkinFilter("clock.xml");
  EXPECT_EQ(texts(), (QStringList{"Exception: ENameError(3) => x", "tick"}));
  // The skin filter stays in force: "saved" is Output too, but belongs to memo.xml.
  window.SetLevelFilter(static_cast<int>(LogLevel::Output));
  EXPECT_EQ(texts(), QStringList{"tick"});
  EXPECT_EQ(window.VisibleText().section('\t', 1, 2), QString::fromUtf8("clock.xml\t出力"));
  book.Clear();
  EXPECT_EQ(window.VisibleText(), QString());
}

TEST_F(LogBookTest, MarkShowsOnTheBrokenSkinUntilTheLogIsOpened) {
  QWidget skin;
  skin.setGeometry(100, 100, 80, 40);
  skin.show();
  auto* mark = new TErrorMark(skin, "/s/broken.xml");
  EXPECT_FALSE(mark->isVisible());
  book.Add("/s/other.xml", LogLevel::Error, "not this one", TScriptLog::Silent);
  EXPECT_FALSE(mark->isVisible());
  book.Add("/s/broken.xml", LogLevel::Error, "Exception: ETypeError(1) => ", TScriptLog::Silent);
  EXPECT_TRUE(mark->isVisible());
  // The skin spans x 100 to 179, and the mark's right edge must be 179 in the same screen
  // coordinates.
  EXPECT_EQ(mark->geometry().topRight(), skin.geometry().topRight());
  skin.move(200, 50);
  EXPECT_EQ(mark->geometry().topRight(), skin.geometry().topRight());
  book.MarkSeen();
  EXPECT_FALSE(mark->isVisible());
}

}  // namespace
}  // namespace tavolin
