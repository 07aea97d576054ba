#include "script/dbus/dbus_servers.h"

#include <QCoreApplication>


#include "script/automation/server_registry.h"
#include "script/core/code_page.h"
#include "script/dbus/dbus_object_server.h"

namespace scrivel::dbus {
namespace {

// QtDBus delivers replies and signals through an application object. A runner without a
// display has none, so the first bus object makes one that lives as long as the process.
void EnsureApplication() {
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char name[] = "scrivel";
  static char* argv[] = {name, nullptr};
  new QCoreApplication(argc, argv);
}

}  // namespace

automation::TServerRef CreateDBusServer(std::string_view progId) {
  const auto address = ParseDBusAddress(codepage::toUtf8(progId));
  if (!address) return {};
  EnsureApplication();
  return TDBusObjectServer::Create(*address);
}

void PumpDBusEvents() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

void RegisterDBusServers() {
  automation::RegisterScheme("dbus", [](std::string_view id, THostServices&) { return CreateDBusServer(id); });
  automation::RegisterEventPump(PumpDBusEvents);
}

}  // namespace scrivel::dbus
