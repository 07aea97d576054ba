#pragma once
// The servers every engine knows without a backend: "WScript.Shell" and
// "Scripting.FileSystemObject".

#include <functional>
#include <string_view>

#include "script/automation/server_registry.h"

namespace scrivel::automation {

void RegisterBuiltinServers(const std::function<void(std::string_view progId, TServerFactory factory)>& add);

}  // namespace scrivel::automation
