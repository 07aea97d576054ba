/*
 * Maps a list of window paths to consecutively numbered keys in the setting store; reading and
 * deleting both count from 1 and stop at the first gap.
 */
#include "app/app_config.h"

namespace tavolin {

namespace {

std::string windowKey(std::size_t n) { return "Window" + std::to_string(n); }

}  // namespace

std::vector<std::string> TAppConfig::StoredWindows() const {
  std::vector<std::string> paths;
  for (std::size_t n = 1;; ++n) {
    std::string value = store_.ReadValue(windowKey(n));
    if (value.empty()) return paths;
    paths.push_back(value);
  }
}

void TAppConfig::RecordWindows(const std::vector<std::string>& relativePaths) {
  for (std::size_t n = 1; store_.DeleteValue(windowKey(n)); ++n) {
  }
  // An empty path would hide every later one from StoredWindows.
  for (std::size_t i = 0; i < relativePaths.size(); ++i) store_.WriteValue(windowKey(i + 1), relativePaths[i]);
}

}  // namespace tavolin
