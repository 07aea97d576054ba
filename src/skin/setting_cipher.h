#pragma once
// The stored form of skin settings marked for enciphering: Blowfish in ECB mode under a
// key derived from the application's pass phrase, written as Base64 text.

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tavolin {

class TSetting;

// Key of the application configuration that holds the pass phrase, and the value used
// when it has none. Values stored under one pass phrase only come back under the same one.
inline constexpr std::string_view kSettingPassPhraseKey = "SettingPassPhrase";
inline constexpr std::string_view kDefaultSettingPassPhrase =
    "kqwtpe71ghnm5290]&x8~jrx9xyvoif2915!^^:;*-3";

std::string SettingPassPhrase(const TSetting& appConfig);

using BlowfishKey = std::array<std::uint8_t, 16>;

BlowfishKey DeriveKey(std::string_view passPhrase);

// "Invalid Base64 Character" or "Invalid file format"; loading the skin fails with it.
class SettingCipherError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TSettingCipher {
 public:
  explicit TSettingCipher(std::string_view passPhrase);
  ~TSettingCipher();
  TSettingCipher(const TSettingCipher&) = delete;
  TSettingCipher& operator=(const TSettingCipher&) = delete;

  // Always a non-empty text: even an empty value fills one padded block.
  std::string Encipher(std::string_view value) const;
  // Throws SettingCipherError for text that no Encipher call can have produced.
  std::string Decipher(std::string_view stored) const;

 private:
  struct Schedule;
  std::unique_ptr<Schedule> schedule_;
};

}  // namespace tavolin
