#pragma once
// Loads the runner's window-system plugin (gui_plugin_api.h) once, from the runner's own
// folder (the build tree) or ../lib/tavolin beside it (an installation).

#include <string>

#include "cli/gui_plugin_api.h"

namespace tavolin::cli {

// Null when the plugin cannot be loaded; GuiPluginError() then says why.
const TGuiPluginApi* GuiPlugin();
const std::string& GuiPluginError();
// The plugin when it is loaded already, without loading it.
const TGuiPluginApi* LoadedGuiPlugin();

}  // namespace tavolin::cli
