#include <QApplication>
#include <QMessageBox>

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/setting.h"
#include "app/main_form.h"
#include "app/menu_captions.h"
#include "app/package_commands.h"
#include "app/print_script.h"
#include "app/skin_check.h"
#include "app/relative_path.h"
#include "app/render_skin.h"
#include "app/tool_tip_pause.h"
#include "app/web_pane_start.h"
#include "platform/program_path.h"
#include "platform/termination_signals.h"
#include "script/core/code_page.h"
#include "script/dbus/dbus_servers.h"
#include "skin/picture_file.h"
#include "skin/web_view.h"
#include "skin/scrivel_skin_engine.h"
#include "skin/skin_loader.h"

using namespace tavolin;

namespace {

// Widget hosts need global positions and stacking, which Wayland does not give clients.
void choosePlatform(const TCommandLine& line) {
  bool chosen = line.platformGiven || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
  if (line.mode == StartMode::PrintScript || line.mode == StartMode::Render || line.mode == StartMode::Check ||
      line.mode == StartMode::Pack) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  } else if (!chosen && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    qputenv("QT_QPA_PLATFORM", "xcb");
  }
}

// The program's code page, for skins that name none and for its own paths: the
// configuration's SkinCodePage, cp932 unless changed.
void UseConfiguredCodePage(const std::string& configFile) {
  scrivel::CodePage page;
  try {
    if (scrivel::codepage::parse(TSetting(configFile).ReadValue("SkinCodePage"), page)) {
      scrivel::codepage::setCurrent(page);
    }
  } catch (const std::exception&) {
    // Left for the shell to report.
  }
}

TBaseDirectory resolveBase(const TCommandLine& line) {
  TBaseDirectory base = ResolveBaseDirectory(
      ProcessBaseInputs(line.home, platform::ProgramPath()));
  UseConfiguredCodePage(base.configFile);
  // Paths inside the program are code-page strings.
  base.base = scrivel::codepage::fromUtf8(base.base);
  base.configFile = scrivel::codepage::fromUtf8(base.configFile);
  return base;
}

// The skins this start will open, as far as can be known before the application exists:
// the one to render, or those the configuration records (the first sample on a first start).
std::vector<std::string> skinsToOpen(const TCommandLine& line) {
  if (line.mode == StartMode::Render) return {line.skinFile};
  if (line.mode != StartMode::Run) return {};
  const TBaseDirectory base = resolveBase(line);
  auto exists = [](const std::string& path) { return FileExists(path); };
  if (!exists(base.configFile)) return {base.base + TMainForm::kFirstSkin};
  std::vector<std::string> skins;
  try {
    for (const std::string& value : TAppConfig(scrivel::codepage::toUtf8(base.configFile)).StoredWindows()) {
      skins.push_back(StoredSkinPath(base.base, value, exists));
    }
  } catch (const std::exception&) {
    // A broken configuration is reported by the shell.
  }
  return skins;
}

// `installed`: a skin just unpacked from a package, opened once the shell runs.
int runShell(const TCommandLine& line, const std::optional<std::string>& installed = std::nullopt) {
  TBaseDirectory base = resolveBase(line);
  TToolTipPause toolTips;
  qApp->installEventFilter(&toolTips);
  TMainForm shell(base, DesktopShellServices());
  shell.SetAuthorMode(line.log);
  platform::OnTerminationSignals([&shell] { shell.actExitExecute(); });
  try {
    shell.FormCreate();
    if (installed) {
      const std::string path = scrivel::codepage::fromUtf8(*installed);
      if (!shell.SkinList().FindBySkinFile(path)) shell.OpenSkin(path);
    }
  } catch (const std::exception& error) {
    std::string message = ErrorTextUtf8(error);
    std::cerr << "tavolin: " << message << "\n";
    QMessageBox::critical(nullptr, captions::kApplicationTitle, QString::fromStdString(message));
    return 1;
  }
  // A signal during start-up (a skin's dialog, a broken-skin message) has already ended it.
  if (shell.Exited()) return 0;
  return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  TCommandLine line = ParseCommandLine(arguments);
  if (line.mode == StartMode::Help) {
    std::cout << HelpText();
    return 0;
  }
  if (line.mode == StartMode::Invalid) {
    std::cerr << "tavolin: " << line.error << "\n" << HelpText();
    return 2;
  }
  choosePlatform(line);
  if (AnyHasWebPane(skinsToOpen(line))) LoadWebEnginePlugin();
  QApplication app(argc, argv);
  QApplication::setApplicationName(captions::kApplicationTitle);
  QApplication::setQuitOnLastWindowClosed(false);
  scrivel::dbus::RegisterDBusServers();
  if (line.mode == StartMode::PrintScript) return PrintSkinScript(line.skinFile, std::cout, std::cerr);
  if (line.mode == StartMode::Check) return CheckSkinsCommand(line.checkPaths, std::cout);
  const TScriptLog log = line.log ? TScriptLog::ToStderr : TScriptLog::Silent;
  TLogBook::Instance().SetDefaultEcho(log);
  if (line.mode == StartMode::Render) {
    // Nobody is there to answer a dialog.
    SetSkinEngineFactory(ScrivelSkinEngines(log, TScriptDialogs::Cancelled));
    return RenderSkin(line.skinFile, line.pngFile, line.afterMs, std::cerr);
  }
  SetSkinEngineFactory(ScrivelSkinEngines(log));
  if (line.mode == StartMode::Pack) return PackSkinCommand(line.packDir, line.packageFile, std::cout, std::cerr);
  if (line.mode == StartMode::Install) {
    const std::string skinFolder = scrivel::codepage::toUtf8(resolveBase(line).SkinFolder());
    std::optional<std::string> installed = InstallSkinCommand(line.packageFile, skinFolder, std::cerr);
    if (!installed) return 1;
    return runShell(line, installed);
  }
  return runShell(line);
}
