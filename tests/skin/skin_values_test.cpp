/*
 * Pins how attribute text from a skin becomes numbers, booleans, opacity, colours and font styles,
 * and which text is refused. The parsers differ in strictness: some throw SkinValueError, others
 * wrap, fall back or ignore what they do not know.
 */
#include "skin/skin_values.h"

#include <gtest/gtest.h>

namespace tavolin {
namespace {

TEST(SkinValues, Integers) {
  struct Case {
    const char* text;
    int value;
  };
  // A "$" marks hexadecimal and a sign may stand before it. Hex digits fill 32 bits, so $FFFFFFFF
  // is -1, while decimal 2147483648 and the 33-bit $1FFFFFFFF are refused.
  for (const Case& c : {Case{"10", 10}, Case{"-7", -7}, Case{"+3", 3}, Case{"$1F", 31}, Case{"-$10", -16},
                        Case{"$FFFFFFFF", -1}, Case{"2147483647", 2147483647}, Case{"-2147483648", INT32_MIN}}) {
    EXPECT_EQ(ParseSkinInteger(c.text), c.value) << c.text;
  }
  for (const char* bad : {"", "1x", " 1", "$", "--1", "2147483648", "$1FFFFFFFF", "1.5", "0x10"}) {
    EXPECT_THROW(ParseSkinInteger(bad), SkinValueError) << bad;
  }
}

TEST(SkinValues, BooleansFlagsAndOpacity) {
  EXPECT_TRUE(ParseSkinBoolean("TRUE"));
  EXPECT_FALSE(ParseSkinBoolean("False"));
  EXPECT_TRUE(ParseSkinBoolean("-1"));
  EXPECT_FALSE(ParseSkinBoolean("0"));
  EXPECT_THROW(ParseSkinBoolean("yes"), SkinValueError);
  EXPECT_TRUE(FlagSays("FALSE", FlagWord::False));
  // FlagSays only compares with the one word asked for: "no" is simply not False, where
  // ParseSkinBoolean throws on "yes".
  EXPECT_FALSE(FlagSays("no", FlagWord::False));
  EXPECT_FALSE(FlagSays("false", FlagWord::True));
  EXPECT_EQ(ParseOpacity("256"), 0);
  // Only the low byte counts: 300 - 256 = 44, and 256 itself becomes 0.
  EXPECT_EQ(ParseOpacity("300"), 44);
  EXPECT_EQ(ParseOpacity("255"), 255);
}

TEST(SkinValues, WebColours) {
  struct Case {
    const char* text;
    TColor colour;
  };
  // Red ends up in the low byte, so the pairs appear reversed. Too few digits give magenta instead
  // of an error. With seven digits the third part takes the rest: 334 shifted by 16 bits, plus
  // 2211, makes 3342211.
  for (const Case& c : {Case{"#112233", 0x332211}, Case{"aabbcc", 0xCCBBAA}, Case{"#12", kMagenta},
                        Case{"", kMagenta}, Case{"#", kMagenta}, Case{"#1122334", 0x3342211}}) {
    EXPECT_EQ(WebColorToColor(c.text), c.colour) << c.text;
  }
  EXPECT_THROW(WebColorToColor("#1234zz"), SkinValueError);
  EXPECT_EQ(ColorToWebColor(0x0A0B0C), "#0C0B0A");
  EXPECT_EQ(ColorToWebColor(WebColorToColor("#ff8000")), "#FF8000");
}

TEST(SkinValues, FontStyleWords) {
  struct Case {
    const char* text;
    bool bold, italic, underline, strikeout;
  };
  // Words count only inside brackets, in either case, with quotes dropped and text after the
  // bracket ignored. They must match whole, so "bolder" is not bold.
  for (const Case& c : {Case{"bold", false, false, false, false},
                        Case{"[Bold, StrikeOut]", true, false, false, true},
                        Case{" [italic,underline] trailing", false, true, true, false},
                        Case{"[bo\"ld\"]", true, false, false, false},
                        Case{"[bolder]", false, false, false, false}}) {
    FontStyleWords words = ParseFontStyle(c.text);
    EXPECT_EQ(words.bold, c.bold) << c.text;
    EXPECT_EQ(words.italic, c.italic) << c.text;
    EXPECT_EQ(words.underline, c.underline) << c.text;
    EXPECT_EQ(words.strikeout, c.strikeout) << c.text;
  }
  QFont font;
  font.setItalic(true);
  TextToFontStyle(font, "[bold]");  // the window's form replaces the style
  EXPECT_TRUE(font.bold());
  EXPECT_FALSE(font.italic());
  AddFontStyle(font, "[underline]");  // the element form adds to it
  EXPECT_TRUE(font.bold());
  EXPECT_TRUE(font.underline());
}

}  // namespace
}  // namespace tavolin
