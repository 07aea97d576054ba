#pragma once
// Names of parameterised cases: ctest lists them and `ctest -R` selects them, so they must
// be readable and the same in every run.

#include <cstddef>
#include <string>
#include <string_view>

namespace tavolin::testing {

// A text without letters or digits, spelled out: "empty", or its characters by name.
inline std::string SpelledOut(std::string_view text) {
  if (text.empty()) return "empty";
  constexpr std::string_view kNamed = " \t\r\n-+;{}()*/=,.";
  constexpr const char* kNames[] = {"sp",     "tab",    "cr",     "lf",   "minus", "plus",  "semi", "lbrace",
                                    "rbrace", "lparen", "rparen", "star", "slash", "eq",    "comma", "dot"};
  std::string spelled;
  for (char c : text) {
    if (!spelled.empty()) spelled += '_';
    const std::size_t at = kNamed.find(c);
    if (at != std::string_view::npos) {
      spelled += kNames[at];
    } else {
      constexpr const char* kHex = "0123456789ABCDEF";
      spelled += std::string("x") + kHex[static_cast<unsigned char>(c) >> 4] + kHex[static_cast<unsigned char>(c) & 15];
    }
  }
  return spelled;
}

// The case's position in its table (unique, two digits at least) followed by the ASCII
// letters and digits of `text`, runs of anything else as one "_", cut at `limit`; a text
// without any letter or digit is spelled out.
inline std::string CaseName(std::size_t index, std::string_view text, std::size_t limit = 40) {
  std::string words;
  for (char c : text) {
    const bool wordChar = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (wordChar) words += c;
    else if (!words.empty() && words.back() != '_') words += '_';
  }
  if (words.empty()) words = SpelledOut(text);
  if (words.size() > limit) words.resize(limit);
  while (!words.empty() && words.back() == '_') words.pop_back();
  std::string name = (index < 10 ? "0" : "") + std::to_string(index);
  return words.empty() ? name : name + "_" + words;
}

}  // namespace tavolin::testing
