/*
 * Keeps the process-wide tables of server factories and event pumps, and creates servers from
 * them. The registry is built at its first use, with the built-in servers already in it.
 */
#include "script/automation/server_registry.h"

#include <map>
#include <vector>

#include "script/automation/builtin_servers.h"

namespace scrivel::automation {
namespace {

// Folds ASCII letters only; other bytes must match exactly.
std::string Folded(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

struct Registry {
  std::map<std::string, TServerFactory> names;
  std::map<std::string, TServerFactory> schemes;
  std::vector<std::function<void()>> pumps;

  // Writes to the map directly, because RegisterServer would enter TheRegistry again while its
  // static object is still being constructed.
  Registry() { RegisterBuiltinServers([this](std::string_view id, TServerFactory f) { names[Folded(id)] = std::move(f); }); }
};

// Servers are created on the one script thread only.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

void RegisterServer(std::string_view progId, TServerFactory factory) {
  TheRegistry().names[Folded(progId)] = std::move(factory);
}

void RegisterScheme(std::string_view scheme, TServerFactory factory) {
  TheRegistry().schemes[Folded(scheme)] = std::move(factory);
}

// A full name wins over a scheme. For "dbus:x" the scheme looked up is "dbus", but the factory
// receives the whole identifier as written.
TServerRef CreateServer(std::string_view progId, THostServices& host) {
  Registry& r = TheRegistry();
  if (auto it = r.names.find(Folded(progId)); it != r.names.end()) return it->second(progId, host);
  const std::size_t colon = progId.find(':');
  if (colon == std::string_view::npos) return {};
  if (auto it = r.schemes.find(Folded(progId.substr(0, colon))); it != r.schemes.end()) return it->second(progId, host);
  return {};
}

void RegisterEventPump(std::function<void()> pump) { TheRegistry().pumps.push_back(std::move(pump)); }

void PumpEvents() {
  for (const auto& pump : TheRegistry().pumps) pump();
}

}  // namespace scrivel::automation
