/*
 * GuiPlugin loads the plugin on its first call and keeps the result in one static state, which the
 * other two public functions only read.
 */
#include "cli/gui_plugin.h"

#include <filesystem>
#include <vector>

#include "script/core/system_library.h"

namespace tavolin::cli {
namespace {

struct PluginState {
  bool tried = false;
  const TGuiPluginApi* api = nullptr;
  std::string error;
};

PluginState& state() {
  static PluginState plugin;
  return plugin;
}

std::vector<std::filesystem::path> pluginFolders() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  // For /usr/bin/scrivel these are /usr/bin and /usr/lib/tavolin.
  return {program.parent_path(), program.parent_path().parent_path() / "lib" / "tavolin"};
}

void load(PluginState& plugin) {
  for (const std::filesystem::path& folder : pluginFolders()) {
    const std::filesystem::path path = folder / kGuiPluginName;
    if (!std::filesystem::exists(path)) continue;
    // Kept for the life of the process, as Qt never unloads cleanly.
    scrivel::TSystemLibrary library(path.c_str());
    const TGuiPluginApi* (*entry)() = nullptr;
    library.Bind(entry, kGuiPluginSymbol);
    plugin.error = library.Error();
    if (entry) plugin.api = entry();
    // The first file found decides: if it fails to load, the next folder is not tried.
    return;
  }
  plugin.error = std::string(kGuiPluginName) + " is neither beside scrivel nor in ../lib/tavolin";
}

}  // namespace

const TGuiPluginApi* GuiPlugin() {
  PluginState& plugin = state();
  if (!plugin.tried) {
    // Set before loading, so a failed attempt is not repeated and later calls return null with the
    // same error.
    plugin.tried = true;
    load(plugin);
  }
  return plugin.api;
}

const std::string& GuiPluginError() { return state().error; }

const TGuiPluginApi* LoadedGuiPlugin() { return state().api; }

}  // namespace tavolin::cli
