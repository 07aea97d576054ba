#pragma once
// The open skin windows in opening order. The list owns them: removing an entry destroys
// its window.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/skin_window.h"

namespace tavolin {

class TFormList {
 public:
  TFormList() = default;
  TFormList(const TFormList&) = delete;
  TFormList& operator=(const TFormList&) = delete;
  ~TFormList() { Clear(); }

  // Appends the window, or puts it at `position` (a reloaded skin keeps its place).
  TSkinWindow& Add(std::unique_ptr<TSkinWindow> window, std::optional<std::size_t> position = std::nullopt);
  // The window's position in the list; size() when it is not in it.
  std::size_t IndexOf(const TSkinWindow* window) const;
  // Takes the window out of the list, then destroys it.
  void Remove(const TSkinWindow* window);
  void Clear();
  // The first window opened with exactly this skin file path.
  TSkinWindow* FindBySkinFile(const std::string& skinFileName) const;
  bool Contains(const TSkinWindow* window) const;
  bool AnyScriptRunning() const;
  std::vector<std::string> SkinFileNames() const;

  std::size_t size() const { return windows_.size(); }
  TSkinWindow& operator[](std::size_t index) const { return *windows_[index]; }

 private:
  std::vector<std::unique_ptr<TSkinWindow>> windows_;
};

// The application's list, which host objects search; set while the shell runs.
TFormList* ApplicationSkinList();
void SetApplicationSkinList(TFormList* list);

}  // namespace tavolin
