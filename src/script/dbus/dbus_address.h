#pragma once
// The parts of a D-Bus identifier "dbus:BUS:SERVICE[/OBJECT/PATH][#INTERFACE]". BUS is
// "session" or "system"; the object path defaults to the service name with its dots as
// slashes ("/org/freedesktop/Notifications"); without an interface every interface of
// the object is searched, the one named like the service first.

#include <optional>
#include <string>
#include <string_view>

namespace scrivel::dbus {

struct TDBusAddress {
  enum class Bus { Session, System };
  Bus bus = Bus::Session;
  std::string service;
  std::string path;
  std::string interface;  // empty: any
};

// UTF-8 identifier; nothing when it is malformed.
std::optional<TDBusAddress> ParseDBusAddress(std::string_view id);

}  // namespace scrivel::dbus
