#include <QApplication>
#include <QMessageBox>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/autostart.h"
#include "app/command_line.h"
#include "app/main_form.h"
#include "app/menu_captions.h"
#include "app/print_script.h"
#include "app/render_skin.h"
#include "app/tool_tip_pause.h"
#include "app/user_folders.h"
#include "platform/display_check.h"
#include "platform/termination_signals.h"
#include "script/core/code_page.h"
#include "skin/ex_web.h"
#include "skin/scrivel_skin_engine.h"
#include "skin/skin_loader.h"

using namespace tavolin;

namespace {

bool offscreen(const TCommandLine& line) { return line.mode == StartMode::PrintScript || line.mode == StartMode::Render; }

// Widget hosts need global positions and stacking, which Wayland does not give clients.
void choosePlatform(const TCommandLine& line) {
  bool chosen = !line.platform.empty() || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
  if (offscreen(line)) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  } else if (!chosen && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    qputenv("QT_QPA_PLATFORM", "xcb");
  }
}

// Qt needs an X display for the platform it will use (xcb unless another one was chosen);
// without one it aborts, so the reason is told before Qt starts.
std::optional<std::string> missingDisplay(const TCommandLine& line) {
  const std::string platform = !line.platform.empty() ? line.platform : qEnvironmentVariable("QT_QPA_PLATFORM").toStdString();
  if (!platform.empty() && !platform.starts_with("xcb")) return std::nullopt;
  return platform::UnreachableDisplay(line.display);
}

// The offscreen platform reports every window operation it lacks; nobody is watching.
void quietOffscreenPlugin(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.startsWith(QLatin1String("This plugin does not support"))) return;
  std::cerr << qFormatLogMessage(type, context, message).toStdString() << "\n";
}

// How a login starts this Tavolin again: this program, with the base directory that was
// chosen for it.
std::vector<std::string> StartCommand(const TCommandLine& line) {
  std::vector<std::string> command{QCoreApplication::applicationFilePath().toStdString()};
  const std::string home = !line.home.empty() ? line.home : qEnvironmentVariable("TAVOLIN_HOME").toStdString();
  if (!home.empty()) {
    command.push_back("--home");
    command.push_back(std::filesystem::absolute(home).string());
  }
  return command;
}

int runShell(const TCommandLine& line) {
  TBaseDirectory base = ResolveBaseDirectory(
      ProcessBaseInputs(line.home, QCoreApplication::applicationFilePath().toStdString()));
  if (std::string failed = PrepareUserFolders(base); !failed.empty()) std::cerr << "tavolin: " << failed << "\n";
  // Paths inside the program are code-page strings.
  base.base = scrivel::codepage::fromUtf8(base.base);
  base.configFile = scrivel::codepage::fromUtf8(base.configFile);
  TToolTipPause toolTips;
  qApp->installEventFilter(&toolTips);
  TShellServices services = DesktopShellServices();
  const TAutostart autostart(TAutostart::EntryFile(qEnvironmentVariable("XDG_CONFIG_HOME").toStdString(),
                                                   qEnvironmentVariable("HOME").toStdString()),
                             StartCommand(line));
  services.autostartEnabled = [&autostart] { return autostart.Enabled(); };
  services.setAutostart = [&autostart](bool on) { autostart.Set(on); };
  TMainForm shell(base, services);
  platform::OnTerminationSignals([&shell] { shell.actExitExecute(); });
  try {
    shell.FormCreate();
  } catch (const std::exception& error) {
    std::string message = ErrorTextUtf8(error);
    std::cerr << "tavolin: " << message << "\n";
    QMessageBox::critical(nullptr, captions::kApplicationTitle, QString::fromStdString(message));
    return 1;
  }
  return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  TCommandLine line = ParseCommandLine(arguments);
  switch (line.mode) {
    case StartMode::Help:
      std::cout << HelpText();
      return 0;
    case StartMode::Version:
      std::cout << "tavolin " TAVOLIN_VERSION "\n";
      return 0;
    case StartMode::Invalid:
      std::cerr << "tavolin: " << line.error << "\n" << HelpText();
      return 2;
    default:
      break;
  }
  choosePlatform(line);
  if (line.mode == StartMode::Run) {
    if (std::optional<std::string> why = missingDisplay(line)) {
      std::cerr << "tavolin: no display (" << *why << "): run it on a desktop, or without one under xvfb-run (xvfb-run -a tavolin)\n";
      return 2;
    }
  }
  if (offscreen(line)) qInstallMessageHandler(quietOffscreenPlugin);
  PrepareWebEngine();
  QApplication app(argc, argv);
  QApplication::setApplicationName(captions::kApplicationTitle);
  QApplication::setQuitOnLastWindowClosed(false);
  if (line.mode == StartMode::PrintScript) return PrintSkinScript(line.skinFile, std::cout, std::cerr);
  SetSkinEngineFactory(ScrivelSkinEngines(line.log ? TScriptLog::ToStderr : TScriptLog::Silent));
  if (line.mode == StartMode::Render) {
    const TStoredSettings stored = line.storedSettings ? TStoredSettings::Used : TStoredSettings::Ignored;
    return RenderSkin(line.skinFile, line.pngFile, line.afterMs, stored, std::cerr);
  }
  return runShell(line);
}
