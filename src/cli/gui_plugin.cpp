#include "cli/gui_plugin.h"

#include <dlfcn.h>

#include <filesystem>
#include <vector>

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
  return {program.parent_path(), program.parent_path().parent_path() / "lib" / "tavolin"};
}

void load(PluginState& plugin) {
  for (const std::filesystem::path& folder : pluginFolders()) {
    const std::filesystem::path path = folder / kGuiPluginName;
    if (!std::filesystem::exists(path)) continue;
    // Kept for the life of the process: Qt never unloads cleanly.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      plugin.error = dlerror();
      return;
    }
    auto entry = reinterpret_cast<const TGuiPluginApi* (*)()>(dlsym(handle, kGuiPluginSymbol));
    if (!entry) {
      plugin.error = path.string() + " has no " + kGuiPluginSymbol;
      return;
    }
    plugin.api = entry();
    return;
  }
  plugin.error = std::string(kGuiPluginName) + " is neither beside scrivel nor in ../lib/tavolin";
}

}  // namespace

const TGuiPluginApi* GuiPlugin() {
  PluginState& plugin = state();
  if (!plugin.tried) {
    plugin.tried = true;
    load(plugin);
  }
  return plugin.api;
}

const std::string& GuiPluginError() { return state().error; }

const TGuiPluginApi* LoadedGuiPlugin() { return state().api; }

}  // namespace tavolin::cli
