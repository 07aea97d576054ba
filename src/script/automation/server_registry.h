#pragma once
// The factories that create automation servers by programmatic identifier. An identifier
// names a server exactly ("WScript.Shell", letter case ignored), or starts with a scheme
// that a backend claims ("dbus:..."). Hosts register their backends once at start-up.

#include <functional>
#include <string>
#include <string_view>

#include "script/automation/automation_server.h"

namespace scrivel {
class THostServices;
}

namespace scrivel::automation {

// Creates the server for `progId`; an empty reference when it cannot. `host` gives the
// engine's dialogs to servers that show any.
using TServerFactory = std::function<TServerRef(std::string_view progId, THostServices& host)>;

// A later registration of the same name or scheme replaces the earlier one.
void RegisterServer(std::string_view progId, TServerFactory factory);
// `scheme` without its colon: "dbus" claims every identifier beginning "dbus:".
void RegisterScheme(std::string_view scheme, TServerFactory factory);
// Empty when no factory knows the identifier or the factory failed.
TServerRef CreateServer(std::string_view progId, THostServices& host);

// Work a backend needs done while a script waits for events (doEvents, the loop after a
// run): delivering the signals that arrived meanwhile.
void RegisterEventPump(std::function<void()> pump);
void PumpEvents();

}  // namespace scrivel::automation
