/*
 * Checks Base64 encoding and decoding against fixed pairs, a round trip of all 256 byte values,
 * and malformed text that the decoder must accept without failing.
 */
#include "script/stdlib/base64.h"

#include <gtest/gtest.h>

namespace scrivel {
namespace {

TEST(Base64, EncodesAndDecodesStandardVectors) {
  struct Case {
    std::string bytes, text;
  };
  // The explicit length 3 keeps the zero byte, which would otherwise end the literal.
  const Case cases[] = {{"", ""},         {"a", "YQ=="},      {"ab", "YWI="},
                        {"abc", "YWJj"},   {"abcd", "YWJjZA=="}, {std::string("\xFF\xFE\x00", 3), "//4A"},
                        {"\x82\xA0", "gqA="}};
  for (const auto& c : cases) {
    EXPECT_EQ(Base64Encode(c.bytes), c.text);
    EXPECT_EQ(Base64Decode(c.text), c.bytes);
  }
}

TEST(Base64, AllByteValuesRoundTripWithoutLineBreaks) {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  const std::string text = Base64Encode(bytes);
  EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
  EXPECT_EQ(Base64Decode(text), bytes);
}

TEST(Base64, DecodingSkipsLineBreaksAndNeverFails) {
  EXPECT_EQ(Base64Decode("YWJj\r\nZGVm\nYQ=="), "abcdefa");
  EXPECT_EQ(Base64Decode("YWJjZA"), "abcd");  // padding left off
  // One character carries only six bits, too few for a byte.
  EXPECT_EQ(Base64Decode("Y"), "");
  // Characters outside the alphabet still count, so four give three bytes.
  EXPECT_EQ(Base64Decode("!!!!").size(), 3u);
}

}  // namespace
}  // namespace scrivel
