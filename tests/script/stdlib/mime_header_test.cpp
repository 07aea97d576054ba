#include "script/stdlib/mime_header.h"

#include <gtest/gtest.h>

#include "script/stdlib/base64.h"
#include "script/stdlib/japanese_code.h"

namespace scrivel {
namespace {

const std::string kKanji = "\x8A\xBF\x8E\x9A";  // 漢字

TEST(MimeHeader, EncodesEachDoubleByteRun) {
  const std::string word = "=?ISO-2022-JP?B?" + Base64Encode("\x1B$B4A;z") + "?=";
  EXPECT_EQ(EncodeMimeHeader("Re: " + kKanji), "Re: " + word);
  EXPECT_EQ(EncodeMimeHeader(kKanji + " and " + kKanji), word + " and " + word);
  EXPECT_EQ(EncodeMimeHeader("plain \xB1"), "plain \xB1");  // half-width kana are single-byte
}

TEST(MimeHeader, DecodesWordsToJis) {
  const std::string encoded = EncodeMimeHeader("Re: " + kKanji + " x");
  EXPECT_EQ(DecodeMimeHeader(encoded), "Re: \x1B$B4A;z\x1B(J x");
  EXPECT_EQ(JisToSjis(DecodeMimeHeader(encoded)), "Re: " + kKanji + " x");
  EXPECT_EQ(DecodeMimeHeader("=?iso-2022-jp?b?GyRCNEE7ehsoQg==?="), "\x1B$B4A;z\x1B(B\x1B(J");
}

TEST(MimeHeader, DecodingToleratesBrokenWords) {
  // No end: the marker goes, the rest stays.
  EXPECT_EQ(DecodeMimeHeader("a =?ISO-2022-JP?B?GyRC"), "a GyRC");
  // A "?=" before the word is not its end.
  EXPECT_EQ(DecodeMimeHeader("why?= =?ISO-2022-JP?B?YWJj?="), "why?= abc\x1B(J");
}

}  // namespace
}  // namespace scrivel
