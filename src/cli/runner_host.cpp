/*
 * Gives a script its host services while putting off the window system until something needs it.
 * Dialog and input requests pass through small forwarding objects, clipboard calls and form
 * classes come in directly, and they meet in Gui(), which tries once to start a session and
 * otherwise answers with the terminal. Event processing asks Started() instead, so that waiting
 * for events does not start a session. The missing-plugin message is told once for the process,
 * while the session and its one start attempt belong to each host.
 */
#include "cli/runner_host.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "cli/gui_plugin.h"
#include "script/automation/server_registry.h"
#include "script/core/base_engine.h"
#include "script/core/object.h"
#include "script/core/scrivel.h"
#include "script/gui/vcl/vcl_class_names.h"
#include "script/gui/vcl/vcl_error.h"

namespace tavolin::cli {
namespace {

constexpr const char* kTitle = "scrivel";

// Empty variables count as unset, and the offscreen and minimal platforms win over DISPLAY, so a
// script under them gets terminal dialogs.
bool hasDisplay() {
#ifdef SCRIVEL_WITH_QT
  auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
  };
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform && (std::string_view(platform) == "offscreen" || std::string_view(platform) == "minimal")) return false;
  return set("DISPLAY") || set("WAYLAND_DISPLAY");
#else
  return false;
#endif
}

// Told once: every later use of the window system meets the same missing plugin.
void reportMissingPlugin() {
  static bool told = false;
  if (std::exchange(told, true)) return;
  std::fflush(stdout);  // what the script wrote comes first, as with its own errors
  std::fprintf(stderr, "scrivel: cannot load the window system: %s\n", GuiPluginError().c_str());
}

// The factory of form class N: the plugin's own class, loaded now.
template <std::size_t N>
scrivel::TJObject* createGuiObject(scrivel::TJBaseEngine* engine, scrivel::TJValueList* args,
                                   scrivel::TJRegistration registration) {
  constexpr std::string_view name = scrivel::gui::kVclClassNames[N];
  // This text stands when the engine's host is not a RunnerHost; otherwise GuiClass replaces it on
  // failure.
  std::string error = "no window system in this host";
  auto* host = dynamic_cast<RunnerHost*>(&engine->Host());
  const scrivel::TJClassInfo* info = host ? host->GuiClass(name, error) : nullptr;
  if (!info) scrivel::gui::throwVclError(std::string(name), error);
  return info->create(engine, args, registration);
}

// Expands to one ImportObject call for each index, each with its own createGuiObject<N>, because a
// plain function pointer cannot carry the class name.
template <std::size_t... N>
void registerGuiClasses(scrivel::TScrivel& engine, std::index_sequence<N...>) {
  (engine.ImportObject(std::string(scrivel::gui::kVclClassNames[N]), scrivel::TJClassInfo{&createGuiObject<N>, false}),
   ...);
}

}  // namespace

// The dialogs as the window system shows them, started by the first one.
class RunnerHost::DeferredDialogs : public scrivel::TDialogServices {
 public:
  explicit DeferredDialogs(RunnerHost& host) : TDialogServices(kTitle), host_(host) {}
  scrivel::MessageAnswer ShowMessageBox(const scrivel::MessageBoxRequest& request) override {
    return host_.Gui().Dialogs().ShowMessageBox(request);
  }
  std::optional<std::string> ShowPrompt(const scrivel::PromptRequest& request) override {
    return host_.Gui().Dialogs().ShowPrompt(request);
  }
  std::optional<std::string> ShowTextArea(const scrivel::TextAreaRequest& request) override {
    return host_.Gui().Dialogs().ShowTextArea(request);
  }
  scrivel::CheckListResult ShowCheckList(const scrivel::CheckListRequest& request) override {
    return host_.Gui().Dialogs().ShowCheckList(request);
  }
  std::vector<std::string> ShowFileDialog(const scrivel::FileDialogRequest& request) override {
    return host_.Gui().Dialogs().ShowFileDialog(request);
  }

 private:
  RunnerHost& host_;
};

// The key and pointer state of the window system, started by the first question.
class RunnerHost::DeferredInput : public scrivel::TInputState {
 public:
  explicit DeferredInput(RunnerHost& host) : host_(host) {}
  bool KeyDown(std::int32_t virtualKey) const override { return host_.Gui().Input().KeyDown(virtualKey); }
  scrivel::TPointerState Pointer() const override { return host_.Gui().Input().Pointer(); }

 private:
  RunnerHost& host_;
};

RunnerHost::RunnerHost()
    : display_(hasDisplay()),
      terminal_(kTitle),
      dialogs_(std::make_unique<DeferredDialogs>(*this)),
      input_(std::make_unique<DeferredInput>(*this)) {}

// Defined here, where the forwarding classes and TGuiSession are complete types for the unique_ptr
// members. session_ is declared last, so it is destroyed first, ahead of the forwarders and the
// terminal services.
RunnerHost::~RunnerHost() = default;

void RunnerHost::RegisterGuiClasses(scrivel::TScrivel& engine) {
  registerGuiClasses(engine, std::make_index_sequence<scrivel::gui::kVclClassNames.size()>());
}

void RunnerHost::RegisterDBusServers() {
  namespace automation = scrivel::automation;
  automation::RegisterScheme("dbus", [](std::string_view id, scrivel::THostServices& host) -> automation::TServerRef {
    // With a display the bus shares the window system's application object.
    if (auto* runner = dynamic_cast<RunnerHost*>(&host)) runner->Gui();
    // Without a display Gui() leaves the plugin alone, so this may be the first load; with one, a
    // failure may already have been reported, and the repeat stays silent.
    const TGuiPluginApi* plugin = GuiPlugin();
    if (!plugin) {
      reportMissingPlugin();
      return {};
    }
    return plugin->createDBusServer(id);
  });
  automation::RegisterEventPump([] {
    if (const TGuiPluginApi* plugin = LoadedGuiPlugin()) plugin->pumpDBusEvents();
  });
}

scrivel::THostServices& RunnerHost::Gui() {
  // The flag is set before the attempt, so a failed start is not repeated and the terminal answers
  // from then on. Without a display the test stops at display_ and the plugin is not touched.
  if (display_ && !std::exchange(startTried_, true)) {
    if (const TGuiPluginApi* plugin = GuiPlugin()) {
      std::string error;
      session_ = plugin->startGui(kTitle, error);
      if (!session_) {
        std::fflush(stdout);
        std::fprintf(stderr, "scrivel: no display (%s): dialogs use the terminal\n", error.c_str());
      }
    } else {
      reportMissingPlugin();
    }
  }
  return session_ ? session_->Services() : terminal_;
}

scrivel::THostServices* RunnerHost::Started() const { return session_ ? &session_->Services() : nullptr; }

const scrivel::TJClassInfo* RunnerHost::GuiClass(std::string_view name, std::string& error) {
  // Called for its side effect, so that with a display the application object exists before the
  // class's factory runs.
  Gui();
  const TGuiPluginApi* plugin = GuiPlugin();
  if (!plugin) {
    error = GuiPluginError();
    return nullptr;
  }
  const scrivel::TJClassInfo* info = plugin->findVclClass(name);
  if (!info) error = std::string(kGuiPluginName) + " lacks the class";
  return info;
}

bool RunnerHost::ProcessEvents() {
  scrivel::THostServices* gui = Started();
  return gui ? gui->ProcessEvents() : terminal_.ProcessEvents();
}

void RunnerHost::ProcessEventsWhileWaiting() {
  // Before a session starts there is nothing to do here, not even for terminal_, unlike in
  // ProcessEvents.
  if (scrivel::THostServices* gui = Started()) gui->ProcessEventsWhileWaiting();
}

scrivel::TDialogServices& RunnerHost::Dialogs() { return *dialogs_; }

// Asking for the object starts nothing; the first KeyDown or Pointer call on it does.
const scrivel::TInputState& RunnerHost::Input() const { return *input_; }

bool RunnerHost::HasClipboardText() { return Gui().HasClipboardText(); }

std::string RunnerHost::ClipboardText() { return Gui().ClipboardText(); }

void RunnerHost::SetClipboardText(const std::string& text) { Gui().SetClipboardText(text); }

}  // namespace tavolin::cli
