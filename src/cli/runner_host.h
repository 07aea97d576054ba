#pragma once
// The runner's host services: the real Qt dialogs when a display is there, the terminal
// dialogs otherwise (also under Qt's offscreen platform, where nobody could answer). Qt
// comes from the window-system plugin (gui_plugin_api.h), loaded and started the first
// time a script needs the window system: a dialog, the clipboard, the key or pointer
// state, a script-built form, a D-Bus object. Until then no window system is running,
// so there are no events to process.

#include <memory>
#include <string>
#include <string_view>

#include "script/core/host_services.h"
#include "script/stdlib/terminal_dialogs.h"

namespace scrivel {
class TScrivel;
struct TJClassInfo;
}  // namespace scrivel

namespace tavolin::cli {

class TGuiSession;

class RunnerHost : public scrivel::THostServices {
 public:
  RunnerHost();
  ~RunnerHost() override;
  scrivel::THostServices* Services() { return this; }

  // The form classes by name, loaded when a script first makes one.
  static void RegisterGuiClasses(scrivel::TScrivel& engine);
  // "dbus:" identifiers, loaded when a script first asks for one; once for the process.
  static void RegisterDBusServers();

  // The class of one of the form class names, or null with the reason in `error`; loads
  // the plugin, and starts the window system when there is a display.
  const scrivel::TJClassInfo* GuiClass(std::string_view name, std::string& error);

  bool ProcessEvents() override;
  void ProcessEventsWhileWaiting() override;
  bool IsConsole() const override { return true; }
  scrivel::TDialogServices& Dialogs() override;
  const scrivel::TInputState& Input() const override;
  bool HasClipboardText() override;
  std::string ClipboardText() override;
  void SetClipboardText(const std::string& text) override;

 private:
  class DeferredDialogs;
  class DeferredInput;

  // The Qt services, started now if need be; the terminal's without a display or plugin.
  scrivel::THostServices& Gui();
  // Null while the window system has not been started.
  scrivel::THostServices* Started() const;

  bool display_;
  scrivel::TTerminalHostServices terminal_;
  std::unique_ptr<DeferredDialogs> dialogs_;
  std::unique_ptr<DeferredInput> input_;
  bool startTried_ = false;
  std::unique_ptr<TGuiSession> session_;
};

}  // namespace tavolin::cli
