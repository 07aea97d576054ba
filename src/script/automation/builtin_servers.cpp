/*
 * Passes `add` a factory for each built-in identifier; every factory call creates a new server,
 * and only the shell server is given the host services.
 */
#include "script/automation/builtin_servers.h"

#include "script/automation/file_system_server.h"
#include "script/automation/shell_server.h"

namespace scrivel::automation {

void RegisterBuiltinServers(const std::function<void(std::string_view progId, TServerFactory factory)>& add) {
  add("WScript.Shell", [](std::string_view, THostServices& host) { return TServerRef(new TShellServer(host)); });
  add("Scripting.FileSystemObject",
      [](std::string_view, THostServices&) { return TServerRef(new TFileSystemServer); });
}

}  // namespace scrivel::automation
