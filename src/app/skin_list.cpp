#include "app/skin_list.h"

#include <algorithm>

namespace tavolin {

namespace {
TFormList* applicationList = nullptr;
}

TFormList* ApplicationSkinList() { return applicationList; }
void SetApplicationSkinList(TFormList* list) { applicationList = list; }

TSkinWindow& TFormList::Add(std::unique_ptr<TSkinWindow> window) {
  windows_.push_back(std::move(window));
  return *windows_.back();
}

void TFormList::Remove(const TSkinWindow* window) {
  auto it = std::find_if(windows_.begin(), windows_.end(), [&](const auto& entry) { return entry.get() == window; });
  if (it == windows_.end()) return;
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
