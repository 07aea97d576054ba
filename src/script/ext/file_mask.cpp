#include "script/ext/file_mask.h"

#include "script/core/code_page.h"

namespace scrivel {
namespace {

char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Glob matching with backtracking to the last "*"; "?" takes a whole code-page character.
bool glob(std::string_view name, std::string_view mask) {
  std::size_t n = 0, m = 0;
  std::size_t starMask = std::string_view::npos, starName = 0;
  while (n < name.size()) {
    if (m < mask.size() && mask[m] == '*') {
      starMask = m++;
      starName = n;
    } else if (m < mask.size() && mask[m] == '?') {
      n += codepage::charLength(name, n);
      ++m;
    } else if (m < mask.size() && fold(mask[m]) == fold(name[n])) {
      ++n;
      ++m;
    } else if (starMask != std::string_view::npos) {
      m = starMask + 1;
      starName += codepage::charLength(name, starName);
      n = starName;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

}  // namespace

bool matchesMask(std::string_view name, std::string_view mask) {
  if (mask == "*" || mask == "*.*") return true;
  if (glob(name, mask)) return true;
  if (mask.size() > 2 && mask.ends_with(".*")) return glob(name, mask.substr(0, mask.size() - 2));
  if (mask.size() > 1 && mask.back() == '.' && mask != "..") {
    return name.find('.') == std::string_view::npos && glob(name, mask.substr(0, mask.size() - 1));
  }
  return false;
}

}  // namespace scrivel
