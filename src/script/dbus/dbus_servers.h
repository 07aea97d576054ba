#pragma once
// Registers the D-Bus backend with the automation layer: identifiers of the form
// "dbus:BUS:SERVICE[/OBJECT/PATH][#INTERFACE]" create objects of a bus service (see
// docs/automation.md). Hosts call it once at start-up.

namespace scrivel::dbus {

void RegisterDBusServers();

}  // namespace scrivel::dbus
