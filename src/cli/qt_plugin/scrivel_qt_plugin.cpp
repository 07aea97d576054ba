// libscrivel_qt.so: the runner's dialogs, forms, clipboard, input state and D-Bus objects
// on Qt and X11 (see cli/gui_plugin_api.h).
#include <QApplication>

#include <cstdlib>
#include <optional>
#include <string_view>

#include "cli/gui_plugin_api.h"
#include "platform/display_check.h"
#include "platform/x11_input_state.h"
#include "script/dbus/dbus_servers.h"
#include "script/gui/qt_host_services.h"
#include "script/gui/vcl/vcl_library.h"

namespace tavolin::cli {
namespace {

std::string_view environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

class TQtSession : public TGuiSession {
 public:
  explicit TQtSession(const std::string& applicationTitle)
      : services_(applicationTitle, scrivel::gui::Console::Yes) {
    services_.SetInput(&x11::SystemInputState());
  }
  scrivel::THostServices& Services() override { return services_; }

 private:
  // Declaration order matters: QApplication keeps references to argc_ and argv_, so they are built
  // before app_ and outlive it, and services_ is built once the application exists and destroyed
  // before it.
  int argc_ = 1;
  char name_[8] = "scrivel";
  char* argv_[2] = {name_, nullptr};
  QApplication app_{argc_, argv_};
  scrivel::gui::TQtHostServices services_;
};

// Checked where Qt will use X: its own xcb platform, chosen or (without Wayland) the default.
std::optional<std::string> unreachableDisplay() {
  const std::string_view platform = environment("QT_QPA_PLATFORM");
  // With both variables unset or empty this counts as X11; "wayland" does not, and a set
  // WAYLAND_DISPLAY alone also skips the check.
  const bool x11 = platform.empty() ? environment("WAYLAND_DISPLAY").empty() : platform.starts_with("xcb");
  return x11 ? platform::UnreachableDisplay("") : std::nullopt;
}

std::unique_ptr<TGuiSession> startGui(const std::string& applicationTitle, std::string& error) {
  if (std::optional<std::string> why = unreachableDisplay()) {
    error = *why;
    return nullptr;
  }
  // The application object is built only after the display check, because its constructor cannot
  // report a failure through `error`.
  return std::make_unique<TQtSession>(applicationTitle);
}

// Filled by position, so the order here must follow the fields of TGuiPluginApi.
const TGuiPluginApi kApi{startGui, scrivel::gui::FindVclClass, scrivel::dbus::CreateDBusServer,
                         scrivel::dbus::PumpDBusEvents};

}  // namespace
}  // namespace tavolin::cli

// C linkage keeps the symbol name unmangled, equal to kGuiPluginSymbol.
extern "C" __attribute__((visibility("default"))) const tavolin::cli::TGuiPluginApi* ScrivelGuiPlugin() {
  return &tavolin::cli::kApi;
}
