#include "script/stdlib/des_crypt.h"

#include <gtest/gtest.h>

namespace scrivel {
namespace {

// Expected hashes come from the system's crypt(3).
TEST(DesCrypt, MatchesTheTraditionalHash) {
  struct Case {
    std::string key, salt, hash;
  };
  const Case cases[] = {
      {"test", "ab", "abgOeLfPimXQo"},
      {"password", "Xy", "Xy2PtsPf0839Y"},
      {"passwordX", "Xy", "Xy2PtsPf0839Y"},  // only eight bytes count
      {"", "..", "..X8NBuQ4l6uQ"},
      {"a", "zz", "zzJZ5PtvFqi9o"},
      {"\x93\xFA\x96{", "./", "./uhxpL.Y6O0c"},  // high bits are dropped
      {"\xE9t\xE9", "9A", "9AdBn3y4luvCU"},
      {"test", "abcdef", "abgOeLfPimXQo"},     // only two salt characters count
  };
  for (const auto& c : cases) EXPECT_EQ(DesCrypt(c.key, c.salt), c.hash) << c.key << " " << c.salt;
}

TEST(DesCrypt, OddSalts) {
  EXPECT_EQ(DesCrypt("test", ""), "");
  EXPECT_EQ(DesCrypt("test", "a"), "aaJudaJzXH8D2");  // second salt value 0, first repeated
  EXPECT_EQ(DesCrypt("test", "!!"), "!!9sjyf8zL76k");  // outside the alphabet counts as 0
}

}  // namespace
}  // namespace scrivel
