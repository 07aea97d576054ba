#include "script/stdlib/japanese_code.h"

#include <gtest/gtest.h>

namespace scrivel {
namespace {

struct Sample {
  std::string sjis, euc, jis;
};

// The same Japanese texts in the three codes. JIS switches back with ESC "(" "J" and leaves
// the text in two-byte mode at its end.
const Sample kSamples[] = {
    {"\x93\xFA\x96{\x8C\xEA\x83" "e\x83L\x83X\x83g", "\xC6\xFC\xCB\xDC\xB8\xEC\xA5\xC6\xA5\xAD\xA5\xB9\xA5\xC8",
     "\x1B$BF|K\x5C" "8l%F%-%9%H"},  // 日本語テキスト
    {"\x82\xD0\x82\xE7\x82\xAA\x82\xC8\x82\xC6\x83J\x83^\x83J\x83i",
     "\xA4\xD2\xA4\xE9\xA4\xAC\xA4\xCA\xA4\xC8\xA5\xAB\xA5\xBF\xA5\xAB\xA5\xCA",
     "\x1B$B$R$i$,$J$H%+%?%+%J"},  // ひらがなとカタカナ
    {"\x8A\xBF\x8E\x9A" "ABC\x8D\xAC\x8D\xDD\x82\xC5\x82\xB7", "\xB4\xC1\xBB\xFA" "ABC\xBA\xAE\xBA\xDF\xA4\xC7\xA4\xB9",
     "\x1B$B4A;z\x1B(JABC\x1B$B:.:_$G$9"},  // 漢字ABC混在です
    {"\x95\x5C\x8E\xA6\x83\x5C\x8F\x5C\x94\x5C\x5C", "\xC9\xBD\xBC\xA8\xA5\xBD\xBD\xBD\xC7\xBD\x5C",
     "\x1B$BI=<(%===G=\x1B(J\x5C"},  // 表示ソ十能\ (trail bytes 0x5C)
    {"\x91S\x8Ap\x81i\x82\xA9\x82\xC1\x82\xB1\x81j\x82\xC6\x81u\x82\xA9\x82\xAC\x81v",
     "\xC1\xB4\xB3\xD1\xA1\xCA\xA4\xAB\xA4\xC3\xA4\xB3\xA1\xCB\xA4\xC8\xA1\xD6\xA4\xAB\xA4\xAE\xA1\xD7",
     "\x1B$BA43Q!J$+$C$3!K$H!V$+$.!W"},  // 全角（かっこ）と「かぎ」
    {"\x8Ds1\x0D\x0A\x8Ds2\x0A", "\xB9\xD4" "1\x0D\x0A\xB9\xD4" "2\x0A",
     "\x1B$B9T\x1B(J1\x0D\x0A\x1B$B9T\x1B(J2\x0A"},  // 行1 CR LF 行2 LF
    {"\x83\x94\x83@\x83" "C\x83I\x83\x8A\x83\x93\x92" "e\x82\xAB",
     "\xA5\xF4\xA5\xA1\xA5\xA4\xA5\xAA\xA5\xEA\xA5\xF3\xC3\xC6\xA4\xAD",
     "\x1B$B%t%!%$%*%j%sCF$-"},  // ヴァイオリン弾き
};

TEST(JapaneseCode, DirectConversionsRoundTripTheSamples) {
  for (const auto& s : kSamples) {
    EXPECT_EQ(SjisToEuc(s.sjis), s.euc) << s.jis;
    EXPECT_EQ(SjisToJis(s.sjis), s.jis) << s.jis;
    EXPECT_EQ(EucToSjis(s.euc), s.sjis) << s.jis;
    EXPECT_EQ(EucToJis(s.euc), s.jis) << s.jis;
    EXPECT_EQ(JisToSjis(s.jis), s.sjis) << s.jis;
    EXPECT_EQ(JisToEuc(s.jis), s.euc) << s.jis;
  }
}

TEST(JapaneseCode, AutomaticConversionStartsFromTheDetectedCode) {
  for (const auto& s : kSamples) {
    EXPECT_EQ(ConvertJapaneseCode(s.jis, JapaneseTarget::Sjis), s.sjis) << s.jis;
    EXPECT_EQ(ConvertJapaneseCode(s.jis, JapaneseTarget::Euc), s.euc) << s.jis;
    EXPECT_EQ(ConvertJapaneseCode(s.jis, JapaneseTarget::Jis), s.jis) << s.jis;
    EXPECT_EQ(ConvertJapaneseCode(s.sjis, JapaneseTarget::Sjis), s.sjis) << s.jis;
  }
  // Shift_JIS kanji with lead byte 0x93 decides at once.
  EXPECT_EQ(ConvertJapaneseCode(kSamples[0].sjis, JapaneseTarget::Euc), kSamples[0].euc);
  EXPECT_EQ(ConvertJapaneseCode(kSamples[0].euc, JapaneseTarget::Sjis), kSamples[0].sjis);
  // EUC hiragana "あい" is valid Shift_JIS too: left alone.
  EXPECT_EQ(ConvertJapaneseCode("\xA4\xA2\xA4\xA4", JapaneseTarget::Sjis), "\xA4\xA2\xA4\xA4");
}

TEST(JapaneseCode, Detection) {
  struct Case {
    std::string text;
    JapaneseCode code;
  };
  const Case cases[] = {
      {"abc", JapaneseCode::None},
      {"\x93", JapaneseCode::None},  // the last byte is never looked at alone
      {"a\x1B$Bxy", JapaneseCode::Jis},
      {"a\x1B$@xy", JapaneseCode::Jis1978},
      {"a\x1B(Jxy", JapaneseCode::None},
      {"\x88\x9F", JapaneseCode::Sjis},
      {"\x01" "abc", JapaneseCode::NonText},
      {"ab\xFF" "c", JapaneseCode::NonText},
      {"\xA4\xA2\xA4\xA4", JapaneseCode::EucOrSjis},
      {"\xB0\xF5", JapaneseCode::Euc},                  // second byte only EUC uses
      {"\xF4\xA1", JapaneseCode::Euc},
      {"\xE0\xFD", JapaneseCode::Euc},
      {"\xE0\x40", JapaneseCode::Sjis},
      {"\x8E\xB1\x8E\xB2", JapaneseCode::EucOrSjis},    // half-width kana in EUC
      {"\x8E\x40", JapaneseCode::Sjis},
      {"\xB1\xE0\xA1\x88" "a", JapaneseCode::Sjis},    // settled later in the run
      {"\xB1\xE0\xA1\xFE" "a", JapaneseCode::Euc},
  };
  for (const auto& c : cases) EXPECT_EQ(DetectJapaneseCode(c.text), c.code) << c.text;
}

TEST(JapaneseCode, HalfWidthKanaBecomeFullWidthInJis) {
  struct Case {
    std::string sjis, jis;
  };
  const Case cases[] = {
      {"\xB6\xDE", "\x1B$B%,"},                             // ｶﾞ -> ガ
      {"\xB1\r\nb", "\x1B$B%\"\x1B(J\r\nb"},               // ｱ CR LF b
      {"\xCA\xDF\xCA\xDE", "\x1B$B%Q%P"},                   // ﾊﾟﾊﾞ -> パバ
      {"\xB3\xDE", "\x1B$B%t"},                             // ｳﾞ -> ヴ
      {"\xB1\xDE", "\x1B$B%\"!+"},                          // a mark that combines with nothing
      {"\xDE\xDF\xA1\xB0", "\x1B$B!+!,!#!<"},               // marks, "｡" and "ｰ" fall in row 0x21
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SjisToJis(c.sjis), c.jis) << c.sjis;
    EXPECT_EQ(EucToJis(SjisToEuc(c.sjis)), c.jis) << c.sjis;
  }
}

TEST(JapaneseCode, HalfWidthKanaStayHalfWidthBetweenEucAndSjis) {
  EXPECT_EQ(SjisToEuc("\xB1"), "\x8E\xB1");
  EXPECT_EQ(EucToSjis("\x8E\xB1"), "\xB1");
  EXPECT_EQ(EucToSjis(SjisToEuc("a\xB6\xDE\x93\xFA")), "a\xB6\xDE\x93\xFA");
}

TEST(JapaneseCode, BrokenInputStaysWellFormed) {
  EXPECT_EQ(JisToSjis("\x1B$B\x30\x21\x1B(B"), "\x88\x9F");
  EXPECT_EQ(JisToSjis("ab\x1B$"), "ab");                   // escape cut short ends the text
  EXPECT_EQ(JisToSjis("\x1B$B\x30\x21\x30"), "\x88\x9F");  // lone first byte dropped
  EXPECT_EQ(SjisToEuc("a\x88"), "a");
  EXPECT_EQ(EucToSjis("a\xB0"), "a");
  EXPECT_EQ(SjisToJis("a\x88"), "a");
  EXPECT_EQ(EucToJis("\xB0\xA1\xB0"), "\x1B$B\x30\x21");
}

}  // namespace
}  // namespace scrivel
