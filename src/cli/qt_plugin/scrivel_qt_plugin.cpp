// libscrivel_qt.so: the runner's dialogs, forms, clipboard, input state and D-Bus objects
// on Qt and X11 (see cli/gui_plugin_api.h).
#include <QApplication>

#include <clocale>

#include "cli/gui_plugin_api.h"
#include "platform/x11_input_state.h"
#include "script/dbus/dbus_servers.h"
#include "script/gui/qt_host_services.h"
#include "script/gui/vcl/vcl_library.h"

namespace tavolin::cli {
namespace {

class TQtSession : public TGuiSession {
 public:
  explicit TQtSession(const std::string& applicationTitle)
      : services_(applicationTitle, scrivel::gui::Console::Yes) {
    // The application object takes the user's locale; the engine's number texts and
    // number literals keep the C conventions whenever the first window opens.
    std::setlocale(LC_NUMERIC, "C");
    services_.SetInput(&x11::SystemInputState());
  }
  scrivel::THostServices& Services() override { return services_; }

 private:
  int argc_ = 1;
  char name_[8] = "scrivel";
  char* argv_[2] = {name_, nullptr};
  QApplication app_{argc_, argv_};
  scrivel::gui::TQtHostServices services_;
};

std::unique_ptr<TGuiSession> startGui(const std::string& applicationTitle) {
  return std::make_unique<TQtSession>(applicationTitle);
}

const TGuiPluginApi kApi{startGui, scrivel::gui::FindVclClass, scrivel::dbus::CreateDBusServer,
                         scrivel::dbus::PumpDBusEvents};

}  // namespace
}  // namespace tavolin::cli

extern "C" __attribute__((visibility("default"))) const tavolin::cli::TGuiPluginApi* ScrivelGuiPlugin() {
  return &tavolin::cli::kApi;
}
