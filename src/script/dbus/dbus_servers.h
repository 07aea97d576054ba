#pragma once
// The D-Bus backend of the automation layer: identifiers of the form
// "dbus:BUS:SERVICE[/OBJECT/PATH][#INTERFACE]" create objects of a bus service (see
// docs/automation.md). Hosts register it once at start-up; a host that loads the backend
// only when a script first asks for a bus object calls the two functions behind it.

#include <string_view>

#include "script/automation/automation_server.h"

namespace scrivel::dbus {

void RegisterDBusServers();

// The object that `progId` (a "dbus:" identifier) names; empty when it names none.
automation::TServerRef CreateDBusServer(std::string_view progId);
// Delivers the replies and signals that have arrived meanwhile.
void PumpDBusEvents();

}  // namespace scrivel::dbus
