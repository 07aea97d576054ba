#pragma once
// What the runner's window-system plugin offers. `scrivel` links no Qt, so that a plain run
// starts as fast as a small interpreter; everything on Qt and X11 (dialogs, script-built
// forms, clipboard, key and pointer state, D-Bus objects) lives in libscrivel_qt.so, which
// the runner loads the first time a script needs it. The plugin resolves the engine's
// symbols against the runner that loads it: both come from the same build.

#include <memory>
#include <string>
#include <string_view>

#include "script/automation/automation_server.h"

namespace scrivel {
class THostServices;
struct TJClassInfo;
}  // namespace scrivel

namespace tavolin::cli {

// The application object and the Qt host services, for as long as it lives.
class TGuiSession {
 public:
  virtual ~TGuiSession() = default;
  virtual scrivel::THostServices& Services() = 0;
};

struct TGuiPluginApi {
  // Only with a display: connects to it. Null with the reason in `error` when the X
  // display cannot be reached (Qt would abort the process).
  std::unique_ptr<TGuiSession> (*startGui)(const std::string& applicationTitle, std::string& error);
  // One of scrivel::gui::kVclClassNames; null for any other name.
  const scrivel::TJClassInfo* (*findVclClass)(std::string_view name);
  scrivel::automation::TServerRef (*createDBusServer)(std::string_view progId);
  void (*pumpDBusEvents)();
};

inline constexpr const char* kGuiPluginName = "libscrivel_qt.so";
// extern "C" const TGuiPluginApi* ScrivelGuiPlugin();
inline constexpr const char* kGuiPluginSymbol = "ScrivelGuiPlugin";

}  // namespace tavolin::cli
