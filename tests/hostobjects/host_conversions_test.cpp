/*
 * Checks the conversions between script values and Qt's fonts, alignments, alpha bytes and
 * colours. Where a conversion has both directions, the tests also pin the exact text it writes,
 * since scripts can read it. Bad input is handled differently by kind: an unknown alignment name
 * gives no value, alpha wraps, and a malformed colour may raise a script error.
 */
#include "hostobjects/host_conversions.h"

#include <gtest/gtest.h>

#include "support/qt_app.h"

namespace tavolin {
namespace {

TEST(HostConversionsTest, FontStyleTextRoundTripsEveryStyleSet) {
  testing::EnsureQtApp();
  // Each of the four bits stands for one style, so 0 to 15 covers every combination; 5, for
  // example, is bold with underline.
  for (int bits = 0; bits < 16; ++bits) {
    QFont font;
    font.setBold(bits & 1);
    font.setItalic(bits & 2);
    font.setUnderline(bits & 4);
    font.setStrikeOut(bits & 8);
    std::string text = FontStyleToText(font);
    QFont back;
    back.setBold(true);  // assigning replaces whatever style was there
    TextToFontStyle(back, text);
    SCOPED_TRACE(text);
    EXPECT_EQ(back.bold(), font.bold());
    EXPECT_EQ(back.italic(), font.italic());
    EXPECT_EQ(back.underline(), font.underline());
    EXPECT_EQ(back.strikeOut(), font.strikeOut());
  }
  QFont boldUnderline;
  boldUnderline.setBold(true);
  boldUnderline.setUnderline(true);
  EXPECT_EQ(FontStyleToText(boldUnderline), "[Bold,Underline]");
  EXPECT_EQ(FontStyleToText(QFont()), "[]");
}

TEST(HostConversionsTest, AlignmentTextIsTrimmedAndCaseBlindAndIgnoresUnknownNames) {
  struct Case {
    const char* text;
    std::optional<Qt::Alignment> result;
  };
  const Case cases[] = {
      {"left", Qt::AlignLeft | Qt::AlignTop},
      {" Center ", Qt::AlignHCenter | Qt::AlignTop},
      {"RIGHT", Qt::AlignRight | Qt::AlignTop},
      {"middle", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The alignment passed in is already right and top, so "RIGHT" shows that a known name yields
    // a value even when nothing changes.
    EXPECT_EQ(TextToAlignment(c.text, Qt::AlignRight | Qt::AlignTop), c.result);
  }
  EXPECT_EQ(AlignmentToText(Qt::AlignLeft | Qt::AlignVCenter), "left");
  EXPECT_EQ(AlignmentToText(Qt::AlignHCenter), "center");
  EXPECT_EQ(AlignmentToText(Qt::AlignRight), "right");
}

TEST(HostConversionsTest, AlphaKeepsTheLowEightBits) {
  // 300 is 256 + 44, so 44 remains; -1 has all bits set, so its low byte is 255.
  EXPECT_EQ(AlphaByte(300), 44);
  EXPECT_EQ(AlphaByte(256), 0);
  EXPECT_EQ(AlphaByte(-1), 255);
  EXPECT_EQ(AlphaByte(255), 255);
}

TEST(HostConversionsTest, ScriptColoursRaiseConversionErrors) {
  // Red sits in the low byte, the reverse of the order in the text. Five digits give magenta
  // without an error, while six characters that are not all hex digits raise one.
  EXPECT_EQ(ScriptColor("#FF0000"), 0x0000FFu);
  EXPECT_EQ(ScriptColor("#12345"), kMagenta);
  try {
    ScriptColor("#GG0000");
    FAIL() << "no error";
  } catch (const scrivel::EJThrow& error) {
    EXPECT_EQ(error.ErrorName(), "EConvertError");
  }
}

}  // namespace
}  // namespace tavolin
