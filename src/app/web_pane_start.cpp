#include "app/web_pane_start.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "script/core/code_page.h"

namespace tavolin {
namespace {

// A look at the bytes, not a parse: a skin that mentions the element in a comment only
// costs an early plugin load, nothing more.
bool hasWebPane(const std::string& skinFile) {
  std::ifstream in(scrivel::codepage::toUtf8(skinFile), std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text.find("<webbrowser") != std::string::npos;
}

}  // namespace

bool AnyHasWebPane(const std::vector<std::string>& skinFiles) {
  return std::any_of(skinFiles.begin(), skinFiles.end(), hasWebPane);
}

}  // namespace tavolin
