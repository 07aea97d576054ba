/*
 * Pins the stored form of enciphered settings and the way back from it. TSettingCipher takes a
 * pass phrase, Encipher gives Base64 text, and Decipher returns the value or throws
 * SettingCipherError. The tests compare fixed texts, check lengths, pass values through a saved
 * TSetting file, read the pass phrase from a configuration and feed in malformed text.
 */
#include "skin/setting_cipher.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "app/setting.h"
#include "script/stdlib/base64.h"

namespace tavolin {
namespace {

std::filesystem::path tempFile(std::string_view name) {
  // The process id keeps test runs that share the temporary directory from using the same file.
  return std::filesystem::temp_directory_path() /
         ("setting_cipher_" + std::to_string(::getpid()) + "_" + std::string(name));
}

std::string hex(const BlowfishKey& key) {
  static const char* digits = "0123456789abcdef";
  std::string text;
  // The high half of the byte comes first, so a 16-byte key gives 32 digits in the usual reading
  // order.
  for (auto byte : key) text += {digits[byte >> 4], digits[byte & 15]};
  return text;
}

// Values stored by earlier runs must stay readable: these texts pin the stored form.
TEST(SettingCipher, KnownStoredForms) {
  EXPECT_EQ(hex(DeriveKey(kDefaultSettingPassPhrase)), "3736f0f213beb9e54768aba3f84380fa");
  EXPECT_EQ(hex(DeriveKey("")), "0bd132aa831c56ac1f92e61084a342d2");
  TSettingCipher cipher(kDefaultSettingPassPhrase);
  struct Case {
    std::string_view value, stored;
  };
  const Case cases[] = {
      {"", "lwuqBN0TFAg="},
      {"secret", "PXOPfiiXINM="},
      {"password", "g1dp/5n0qBdJF6gS2YWZDC=="},
      {"0123456789abcdef!", "Jc/rcq6skps0SLtz9+ueiX2G/t7rf9tq"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cipher.Encipher(c.value), c.stored) << c.value;
    EXPECT_EQ(cipher.Decipher(c.stored), c.value) << c.value;
  }
}

TEST(SettingCipher, StoredLengthIsOneBlockMoreThanTheFullBlocks) {
  TSettingCipher cipher(kDefaultSettingPassPhrase);
  struct Case {
    std::size_t valueLength, storedLength;
  };
  // The cipher text takes (length / 8 + 1) * 8 bytes, and Base64 turns every started group of 3
  // bytes into 4 characters. Length 7 gives 8 bytes and 12 characters, 8 gives 16 bytes and 24
  // characters, 16 gives 24 bytes and 32 characters.
  for (auto c : {Case{0, 12}, Case{7, 12}, Case{8, 24}, Case{9, 24}, Case{15, 24}, Case{16, 32}}) {
    std::string stored = cipher.Encipher(std::string(c.valueLength, 'x'));
    EXPECT_EQ(stored.size(), c.storedLength) << c.valueLength;
  }
}

TEST(SettingCipher, RoundTripThroughASavedStore) {
  // The lengths 7 and 8 lie on both sides of a block boundary. The values with zero bytes need an
  // explicit length, and the cp932 bytes are not valid UTF-8, so they can pass through the XML
  // store only in their enciphered form.
  const std::string values[] = {
      "",
      "abcdefg",
      "abcdefgh",
      std::string("\x07\x07\x00\x00\x07", 5),  // bytes that look like padding
      std::string(8, '\0'),
      "\x83\x70\x83\x58\x83\x8F\x81\x5B\x83\x68",  // "パスワード" in cp932
      std::string(1000, 'z'),
  };
  auto file = tempFile("skin_data.config");
  TSettingCipher cipher(kDefaultSettingPassPhrase);
  {
    TSetting store(file.string());
    for (std::size_t i = 0; i < std::size(values); ++i)
      store.WriteValue("s" + std::to_string(i) + ".value", cipher.Encipher(values[i]));
    store.Save();
  }
  // A second store object reads the file afresh, so the values come from disk and not from the
  // first object's memory.
  TSetting reloaded(file.string());
  for (std::size_t i = 0; i < std::size(values); ++i)
    EXPECT_EQ(cipher.Decipher(reloaded.ReadValue("s" + std::to_string(i) + ".value")), values[i])
        << i;
  std::filesystem::remove(file);
}

TEST(SettingCipher, PassPhraseComesFromTheApplicationConfiguration) {
  auto file = tempFile("tavolin.config");
  TSetting config(file.string());
  // The file does not exist, so the configuration has no entry and the default phrase applies.
  // Nothing is saved in this test, which is why no file is removed at its end.
  EXPECT_EQ(SettingPassPhrase(config), kDefaultSettingPassPhrase);
  config.WriteValue(kSettingPassPhraseKey, "another phrase");
  EXPECT_EQ(SettingPassPhrase(config), "another phrase");

  TSettingCipher own(SettingPassPhrase(config)), standard(kDefaultSettingPassPhrase);
  EXPECT_NE(own.Encipher("secret"), standard.Encipher("secret"));
}

TEST(SettingCipher, MalformedStoredValuesAreRefused) {
  TSettingCipher cipher(kDefaultSettingPassPhrase);
  // The first block of "abcdefgh" alone ends in 'h', not a count of 0 to 7.
  std::string full = scrivel::Base64Decode(cipher.Encipher("abcdefgh"));
  // Eight bytes are a whole block, so the length alone does not give this text away; only the
  // check of the deciphered last byte can refuse it.
  std::string firstBlockOnly = scrivel::Base64Encode(full.substr(0, 8));
  struct Case {
    std::string stored;
    std::string_view error;
  };
  // Spaces and line breaks inside the text are refused like other foreign characters, not skipped.
  // Proper Base64 with a wrong byte count gets the other message.
  const Case cases[] = {
      {"lwuq BN0TFAg=", "Invalid Base64 Character"},
      {"lwuqBN0T\r\nFAg=", "Invalid Base64 Character"},
      {"lwuq*N0TFAg=", "Invalid Base64 Character"},
      {"", "Invalid file format"},
      {"QUJD", "Invalid file format"},  // three bytes
      {firstBlockOnly, "Invalid file format"},
  };
  for (const auto& c : cases) {
    try {
      cipher.Decipher(c.stored);
      ADD_FAILURE() << "accepted " << c.stored;
    } catch (const SettingCipherError& e) {
      // The comparison with a string_view compares the characters, not the pointers.
      EXPECT_EQ(e.what(), c.error) << c.stored;
    }
  }
}

}  // namespace
}  // namespace tavolin
