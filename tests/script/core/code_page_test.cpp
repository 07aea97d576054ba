#include "script/core/code_page.h"

#include <gtest/gtest.h>

namespace scrivel {
namespace {

// "あいう" in cp932 and UTF-8, and a mixed string with ASCII around a double-byte pair.
const std::string kAiuSjis = "\x82\xA0\x82\xA2\x82\xA4";
const std::string kAiuUtf8 = "\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86";

TEST(CodePageCp932, CountsAndIndexesDoubleByteCharacters) {
  const std::string mixed = "a" + kAiuSjis + "b";
  EXPECT_EQ(codepage::charCount(mixed), 5u);
  EXPECT_EQ(codepage::byteOffset(mixed, 2), 3u);
  EXPECT_EQ(codepage::byteOffset(mixed, 4), 7u);
  EXPECT_EQ(codepage::byteOffset(mixed, 99), mixed.size());
  EXPECT_TRUE(codepage::isTrailPosition(mixed, 2));
  EXPECT_FALSE(codepage::isTrailPosition(mixed, 3));
}

TEST(CodePageCp932, LeadByteRanges) {
  struct Case { unsigned char byte; bool lead; };
  for (auto c : {Case{0x80, false}, Case{0x81, true}, Case{0x9F, true}, Case{0xA0, false},
                 Case{0xDF, false}, Case{0xE0, true}, Case{0xFC, true}, Case{0xFD, false}})
    EXPECT_EQ(codepage::isLeadByte(c.byte), c.lead) << int(c.byte);
}

TEST(CodePageCp932, TruncatedLeadByteCountsAsOneCharacter) {
  const std::string text = "a\x82";
  EXPECT_EQ(codepage::charCount(text), 2u);
}

TEST(CodePageCp932, ConvertsBothWays) {
  EXPECT_EQ(codepage::toUtf8(kAiuSjis), kAiuUtf8);
  EXPECT_EQ(codepage::fromUtf8(kAiuUtf8), kAiuSjis);
  // Half-width katakana "ｱ" is a single byte in cp932.
  EXPECT_EQ(codepage::fromUtf8("\xEF\xBD\xB1"), "\xB1");
}

TEST(CodePageCp932, ReplacesWhatCannotBeConverted) {
  EXPECT_EQ(codepage::toUtf8("a\x82\x20z"), "a\xEF\xBF\xBD z");
  // An emoji has no cp932 form; the text after it survives.
  EXPECT_EQ(codepage::fromUtf8("x\xF0\x9F\x98\x80y"), "x?y");
  EXPECT_EQ(codepage::fromUtf8("x\xFFy"), "x?y");
}

TEST(CodePageUtf8, TellsUtf8FromCp932) {
  EXPECT_TRUE(codepage::looksLikeUtf8(kAiuUtf8));
  EXPECT_FALSE(codepage::looksLikeUtf8(kAiuSjis));
  EXPECT_FALSE(codepage::looksLikeUtf8("plain ascii"));
  EXPECT_TRUE(codepage::looksLikeUtf8("\xEF\xBB\xBFplain"));
}

}  // namespace
}  // namespace scrivel
