/*
 * Holds the open skin windows in an owning vector and finds them by address or by skin file.
 * Searches by address compare pointers and do not read through the one given, so asking about a
 * window that has gone is allowed.
 */
#include "app/skin_list.h"

#include <algorithm>

namespace tavolin {

namespace {
// Not owned: whoever sets the list must reset it before the list goes.
TFormList* applicationList = nullptr;
}

TFormList* ApplicationSkinList() { return applicationList; }
void SetApplicationSkinList(TFormList* list) { applicationList = list; }

TSkinWindow& TFormList::Add(std::unique_ptr<TSkinWindow> window, std::optional<std::size_t> position) {
  // A position past the end means the end: 5 in a list of 3 becomes 3.
  const std::size_t at = std::min(position.value_or(windows_.size()), windows_.size());
  return **windows_.insert(windows_.begin() + static_cast<std::ptrdiff_t>(at), std::move(window));
}

std::size_t TFormList::IndexOf(const TSkinWindow* window) const {
  auto it = std::find_if(windows_.begin(), windows_.end(), [&](const auto& entry) { return entry.get() == window; });
  return static_cast<std::size_t>(it - windows_.begin());
}

void TFormList::Remove(const TSkinWindow* window) {
  auto it = std::find_if(windows_.begin(), windows_.end(), [&](const auto& entry) { return entry.get() == window; });
  if (it == windows_.end()) return;
  // The window is moved out before its slot is erased, so its destructor runs when the list no
  // longer holds it and may search the list.
  std::unique_ptr<TSkinWindow> leaving = std::move(*it);
  windows_.erase(it);
}

void TFormList::Clear() {
  while (!windows_.empty()) Remove(windows_.front().get());
}

TSkinWindow* TFormList::FindBySkinFile(const std::string& skinFileName) const {
  for (const auto& window : windows_) {
    if (window->SkinFileName() == skinFileName) return window.get();
  }
  return nullptr;
}

bool TFormList::Contains(const TSkinWindow* window) const {
  return std::any_of(windows_.begin(), windows_.end(), [&](const auto& entry) { return entry.get() == window; });
}

bool TFormList::AnyScriptRunning() const {
  return std::any_of(windows_.begin(), windows_.end(), [](const auto& entry) { return entry->ScriptRunning(); });
}

std::vector<std::string> TFormList::SkinFileNames() const {
  std::vector<std::string> names;
  for (const auto& window : windows_) names.push_back(window->SkinFileName());
  return names;
}

}  // namespace tavolin
