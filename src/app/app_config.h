#pragma once
// The application configuration: which skins were open and the application's switches.

#include <string>
#include <vector>

#include "app/setting.h"

namespace tavolin {

class TAppConfig {
 public:
  explicit TAppConfig(std::string fileName) : store_(std::move(fileName)) {}

  // Window1, Window2, ... up to the first empty value.
  std::vector<std::string> StoredWindows() const;
  // Deletes Window1, Window2, ... until one is missing, then writes one key per path.
  void RecordWindows(const std::vector<std::string>& relativePaths);
  bool TopMost() const { return store_.ReadValue("TopMost") == "1"; }
  void SetTopMost(bool on) { store_.WriteValue("TopMost", on ? "1" : "0"); }
  // Skins reload when their files change ("自動再読み込み").
  bool AutoReload() const { return store_.ReadValue("AutoReload") == "1"; }
  void SetAutoReload(bool on) { store_.WriteValue("AutoReload", on ? "1" : "0"); }
  void Save() const { store_.Save(); }
  TSetting& Store() { return store_; }

 private:
  TSetting store_;
};

}  // namespace tavolin
