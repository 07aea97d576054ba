/*
 * Decides whether a file name fits a mask. matchesMask tries the plain glob first and then the
 * special endings ".*" and ".", which it reduces to a second glob on a shortened mask. Both
 * strings advance by whole code-page characters, so a trailing byte of a wide character is not
 * taken for "*" or "?".
 */
#include "script/ext/file_mask.h"

#include "script/core/code_page.h"

namespace scrivel {
namespace {

char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The characters at `n` and `m` are equal, single-byte letters without regard to case.
bool sameCharacter(std::string_view name, std::size_t n, std::string_view mask, std::size_t m) {
  const std::size_t length = codepage::charLength(name, n);
  if (length != codepage::charLength(mask, m)) return false;
  if (length == 1) return fold(name[n]) == fold(mask[m]);
  return name.substr(n, length) == mask.substr(m, length);
}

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
    } else if (m < mask.size() && sameCharacter(name, n, mask, m)) {
      n += codepage::charLength(name, n);
      m += codepage::charLength(mask, m);
    } else if (starMask != std::string_view::npos) {
      // Lets the last "*" swallow one more character and retries. For "aab" and "*ab" the first
      // try fails at the second "a"; restarting there matches "ab".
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
  // "readme" fails against "read*.*" for lack of a dot, then matches "read*".
  if (mask.size() > 2 && mask.ends_with(".*")) return glob(name, mask.substr(0, mask.size() - 2));
  if (mask.size() > 1 && mask.back() == '.' && mask != "..") {
    // "make*." accepts "makefile" but not "makefile.txt".
    return name.find('.') == std::string_view::npos && glob(name, mask.substr(0, mask.size() - 1));
  }
  return false;
}

}  // namespace scrivel
