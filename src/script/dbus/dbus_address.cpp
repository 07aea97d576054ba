/*
 * Cuts a D-Bus identifier apart from left to right on a shrinking string view: scheme, bus, then
 * interface, service and path. An unknown scheme or bus, or an empty service, gives nothing.
 */
#include "script/dbus/dbus_address.h"

namespace scrivel::dbus {
namespace {

// Folds only `a`, and only ASCII letters, so `b` must be given in lower case: "DBus:" matches
// "dbus:".
bool Lowered(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char c = a[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != b[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<TDBusAddress> ParseDBusAddress(std::string_view id) {
  constexpr std::string_view scheme = "dbus:";
  if (id.size() <= scheme.size() || !Lowered(id.substr(0, scheme.size()), scheme)) return std::nullopt;
  id.remove_prefix(scheme.size());
  const std::size_t colon = id.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  TDBusAddress a;
  const std::string_view bus = id.substr(0, colon);
  if (Lowered(bus, "session")) a.bus = TDBusAddress::Bus::Session;
  else if (Lowered(bus, "system")) a.bus = TDBusAddress::Bus::System;
  else return std::nullopt;
  std::string_view rest = id.substr(colon + 1);
  // Cut off before the slash is searched for, so that a '/' after the '#' cannot be taken for the
  // start of the path.
  if (const std::size_t hash = rest.find('#'); hash != std::string_view::npos) {
    a.interface = std::string(rest.substr(hash + 1));
    rest = rest.substr(0, hash);
  }
  const std::size_t slash = rest.find('/');
  a.service = std::string(rest.substr(0, slash));
  if (a.service.empty()) return std::nullopt;
  if (slash != std::string_view::npos) {
    a.path = std::string(rest.substr(slash));
  } else {
    // org.a.B becomes /org/a/B.
    a.path = "/" + a.service;
    for (char& c : a.path)
      if (c == '.') c = '/';
  }
  return a;
}

}  // namespace scrivel::dbus
