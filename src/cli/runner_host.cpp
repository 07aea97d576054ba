#include "cli/runner_host.h"

#include "script/stdlib/terminal_dialogs.h"

#ifdef SCRIVEL_WITH_QT
#include <QApplication>

#include <cstdlib>
#include <string_view>

#include "platform/x11_input_state.h"
#include "script/gui/qt_host_services.h"
#endif

namespace tavolin::cli {
namespace {

constexpr const char* kTitle = "scrivel";

#ifdef SCRIVEL_WITH_QT
bool hasDisplay() {
  auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
  };
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform && (std::string_view(platform) == "offscreen" || std::string_view(platform) == "minimal")) return false;
  return set("DISPLAY") || set("WAYLAND_DISPLAY");
}
#endif

}  // namespace

#ifdef SCRIVEL_WITH_QT
struct RunnerHost::Qt {
  int argc = 1;
  char name[8] = "scrivel";
  char* argv[2] = {name, nullptr};
  QApplication app{argc, argv};
};
#else
struct RunnerHost::Qt {};
#endif

RunnerHost::RunnerHost() {
#ifdef SCRIVEL_WITH_QT
  if (hasDisplay()) {
    qt_ = std::make_unique<Qt>();
    auto services = std::make_unique<scrivel::gui::TQtHostServices>(kTitle, scrivel::gui::Console::Yes);
    services->SetInput(&x11::SystemInputState());
    services_ = std::move(services);
    return;
  }
#endif
  services_ = std::make_unique<scrivel::TTerminalHostServices>(kTitle);
}

RunnerHost::~RunnerHost() = default;

}  // namespace tavolin::cli
