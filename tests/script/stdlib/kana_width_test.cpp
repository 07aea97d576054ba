/*
 * Checks MapWidth between full and half width and between hiragana and katakana. The table's
 * literals are UTF-8, while the mapping works on text in the current code page, so each table case
 * is converted on the way in and out.
 */
#include "script/stdlib/kana_width.h"

#include <gtest/gtest.h>

#include "script/core/code_page.h"

namespace scrivel {
namespace {

std::string fromUtf8(const char* text) { return codepage::fromUtf8(text); }

TEST(KanaWidth, MapsBetweenWidthsAndKanaKinds) {
  struct Case {
    const char* in;
    WidthMapping mapping;
    const char* out;
  };
  // A half-width kana and its voicing mark merge into one character where one exists: ｶﾞ gives ガ,
  // but ｱﾞ stays two.
  const Case cases[] = {
      {"Az09 !~", WidthMapping::FullWidth, "Ａｚ０９　！～"},
      {"\"'\\`", WidthMapping::FullWidth, "”’￥｀"},
      {"ｶﾞｷﾞﾊﾟｳﾞｱﾞｰ｡", WidthMapping::FullWidth, "ガギパヴア゛ー。"},
      {"漢字かなカナ", WidthMapping::FullWidth, "漢字かなカナ"},
      {"Ａｚ０９　！～”￥＼", WidthMapping::HalfWidth, "Az09 !~\"\\\\"},
      {"ガギパヴアー。「」", WidthMapping::HalfWidth, "ｶﾞｷﾞﾊﾟｳﾞｱｰ｡｢｣"},
      {"漢字かなヵ", WidthMapping::HalfWidth, "漢字かなヵ"},
      {"カタカナヲンヴァヽヾ abc", WidthMapping::Hiragana, "かたかなをんヴぁゝゞ abc"},
      {"ﾊﾝｶｸ", WidthMapping::Hiragana, "ﾊﾝｶｸ"},
      {"ひらがなをんぁゝゞ", WidthMapping::Katakana, "ヒラガナヲンァヽヾ"},
      {"ミムメ", WidthMapping::Hiragana, "みむめ"},  // across the gap at 0x837F
      {"みむめ", WidthMapping::Katakana, "ミムメ"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(codepage::toUtf8(MapWidth(fromUtf8(c.in), c.mapping)), c.out) << c.in;
}

TEST(KanaWidth, EveryHalfWidthKanaRoundTrips) {
  // 0xA1 to 0xDF are the single-byte kana; each must become one two-byte character and map back.
  for (int b = 0xA1; b <= 0xDF; ++b) {
    const std::string half(1, static_cast<char>(b));
    const std::string full = MapWidth(half, WidthMapping::FullWidth);
    ASSERT_EQ(full.size(), 2u) << b;
    EXPECT_EQ(MapWidth(full, WidthMapping::HalfWidth), half) << b;
  }
}

TEST(KanaWidth, ResultEndsAtTheFirstZeroByte) {
  // Length 5 puts the zero byte and cd into the input.
  EXPECT_EQ(MapWidth(std::string("ab\0cd", 5), WidthMapping::HalfWidth), "ab");
}

}  // namespace
}  // namespace scrivel
