#pragma once
// Names of parameterised cases: ctest lists them and `ctest -R` selects them, so they must
// be readable and the same in every run.

#include <cstddef>
#include <string>
#include <string_view>

namespace tavolin::testing {

// The case's position in its table (unique, two digits at least) followed by the ASCII
// letters and digits of `text`, runs of anything else as one "_", cut at `limit`.
inline std::string CaseName(std::size_t index, std::string_view text, std::size_t limit = 40) {
  std::string words;
  for (char c : text) {
    const bool wordChar = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (wordChar) words += c;
    else if (!words.empty() && words.back() != '_') words += '_';
  }
  if (words.size() > limit) words.resize(limit);
  while (!words.empty() && words.back() == '_') words.pop_back();
  std::string name = (index < 10 ? "0" : "") + std::to_string(index);
  return words.empty() ? name : name + "_" + words;
}

}  // namespace tavolin::testing
