/*
 * Checks the three URI encoders side by side on the same input, then the decoder with both ways of
 * treating a plus sign. Everything works on bytes, so a double-byte character becomes two escapes.
 */
#include "script/stdlib/uri_codec.h"

#include <gtest/gtest.h>

namespace scrivel {
namespace {

TEST(UriCodec, EncodesBytesOutsideTheSafeSet) {
  struct Case { std::string in, escaped, uri, component; };
  // Only escape writes a blank as "+", and only encodeUri leaves separators such as "/" and "?"
  // alone.
  const Case cases[] = {
      {" ", "+", "%20", "%20"},
      {"~@", "%7E%40", "%7E@", "%7E%40"},
      {"a/b?c=d&e", "a%2Fb%3Fc%3Dd%26e", "a/b?c=d&e", "a%2Fb%3Fc%3Dd%26e"},
      {"Az09!'()*-._", "Az09!'()*-._", "Az09!'()*-._", "Az09!'()*-._"},
      {";/?:@&=+,#", "%3B%2F%3F%3A%40%26%3D%2B%2C%23", ";/?:@&=+,#", "%3B%2F%3F%3A%40%26%3D%2B%2C%23"},
      // A double-byte character goes byte by byte.
      {"\x82\xA0", "%82%A0", "%82%A0", "%82%A0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(uri::escape(c.in), c.escaped) << c.in;
    EXPECT_EQ(uri::encodeUri(c.in), c.uri) << c.in;
    EXPECT_EQ(uri::encodeUriComponent(c.in), c.component) << c.in;
  }
}

TEST(UriCodec, DecodesOnlyWhenAnEscapeIsPresent) {
  struct Case { std::string in; uri::Plus plus; std::string out; };
  // "%%" gives one percent sign, so the 41 after it stays text. Two characters that are not
  // hexadecimal become a zero byte, whereas an escape cut short at the end is kept; the explicit
  // length 2 keeps that zero byte in the expected string.
  const Case cases[] = {
      {"a+b", uri::Plus::Space, "a+b"},
      {"a+b%41", uri::Plus::Space, "a bA"},
      {"a+b%41", uri::Plus::Keep, "a+bA"},
      {"%2F", uri::Plus::Keep, "/"},
      {"%%41", uri::Plus::Keep, "%41"},
      {"%41%zz", uri::Plus::Keep, std::string("A\0", 2)},
      {"%41%4", uri::Plus::Keep, "A%4"},
      {"%82%a0", uri::Plus::Keep, "\x82\xA0"},
      {"100%", uri::Plus::Keep, "100%"},
  };
  for (const auto& c : cases) EXPECT_EQ(uri::decode(c.in, c.plus), c.out) << c.in;
}

}  // namespace
}  // namespace scrivel
