#include <QApplication>
#include <QMessageBox>
#include <QStandardPaths>

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/autostart.h"
#include "app/command_line.h"
#include "app/main_form.h"
#include "app/menu_captions.h"
#include "app/package_commands.h"
#include "app/print_script.h"
#include "app/relative_path.h"
#include "app/render_skin.h"
#include "app/setting.h"
#include "app/single_instance.h"
#include "app/skin_check.h"
#include "app/tool_tip_pause.h"
#include "app/user_folders.h"
#include "app/web_pane_start.h"
#include "platform/display_check.h"
#include "platform/program_path.h"
#include "platform/termination_signals.h"
#include "script/core/code_page.h"
#include "script/dbus/dbus_servers.h"
#include "skin/picture_file.h"
#include "skin/scrivel_skin_engine.h"
#include "skin/skin_loader.h"
#include "skin/ui_text.h"
#include "skin/web_view.h"

using namespace tavolin;

namespace {

bool offscreen(const TCommandLine& line) {
  return line.mode == StartMode::PrintScript || line.mode == StartMode::Render || line.mode == StartMode::Check ||
         line.mode == StartMode::Pack;
}

// Widget hosts need global positions and stacking, which Wayland does not give clients.
void choosePlatform(const TCommandLine& line) {
  bool chosen = !line.platform.empty() || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
  if (offscreen(line)) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  } else if (!chosen && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    std::cerr << "tavolin: Wayland session: running through XWayland, since desktop widgets need global "
                 "window positions, stacking and input shapes that Wayland does not give to clients\n";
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

// Skin files of the command line must exist; they are handed on as absolute paths, since
// the running Tavolin has a current folder of its own.
bool skinFilesExist(TCommandLine& line) {
  for (std::string& file : line.openSkins) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error) || file.find('\n') != std::string::npos) {
      std::cerr << "tavolin: " << file << ": no such skin file\n" << HelpText();
      return false;
    }
    file = std::filesystem::absolute(file).lexically_normal().string();
  }
  return true;
}

// How a login starts this Tavolin again: this program, with the base directory that was
// chosen for it.
std::vector<std::string> StartCommand(const TCommandLine& line) {
  std::vector<std::string> command{platform::ProgramPath()};
  const std::string home = !line.home.empty() ? line.home : qEnvironmentVariable("TAVOLIN_HOME").toStdString();
  if (!home.empty()) {
    command.push_back("--home");
    command.push_back(std::filesystem::absolute(home).string());
  }
  return command;
}

// The configuration's value of `key`, "" when there is none; a configuration that cannot
// be read is left for the shell to report.
std::string configured(const std::string& configFile, std::string_view key) {
  try {
    return TSetting(configFile).ReadValue(key);
  } catch (const std::exception&) {
    return "";
  }
}

// The program's code page, for skins that name none and for its own paths: the
// configuration's SkinCodePage, cp932 unless changed.
void UseConfiguredCodePage(const std::string& configFile) {
  scrivel::CodePage page;
  if (scrivel::codepage::parse(configured(configFile, "SkinCodePage"), page)) scrivel::codepage::setCurrent(page);
}

// The base directory with the user's folders ready and its configuration's code page in use.
TBaseDirectory resolveBase(const TCommandLine& line) {
  TBaseDirectory base = ResolveBaseDirectory(ProcessBaseInputs(line.home, platform::ProgramPath()));
  if (std::string failed = PrepareUserFolders(base); !failed.empty()) std::cerr << "tavolin: " << failed << "\n";
  UseConfiguredCodePage(base.configFile);
  // Paths inside the program are code-page strings.
  base.base = scrivel::codepage::fromUtf8(base.base);
  base.configFile = scrivel::codepage::fromUtf8(base.configFile);
  return base;
}

// The skins this start will open, as far as can be known before the application exists:
// the one to render, or those the configuration records (the first sample on a first start).
std::vector<std::string> skinsToOpen(const TCommandLine& line, const std::optional<TBaseDirectory>& shellBase) {
  if (line.mode == StartMode::Render) return {line.skinFile};
  if (line.mode != StartMode::Run || !shellBase) return {};
  const TBaseDirectory& base = *shellBase;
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
  for (const std::string& skin : line.openSkins) skins.push_back(scrivel::codepage::fromUtf8(skin));
  return skins;
}

int runShell(const TCommandLine& line, const TBaseDirectory& base) {
  const std::filesystem::path configFile = scrivel::codepage::toUtf8(base.configFile);
  TSingleInstance instance(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation).toStdString(),
                           std::filesystem::weakly_canonical(std::filesystem::absolute(configFile)).string());
  std::string why;
  switch (instance.Claim(line.openSkins, why)) {
    case TSingleInstance::Role::Primary: break;
    case TSingleInstance::Role::HandedOver: return 0;
    case TSingleInstance::Role::NoAnswer: std::cerr << "tavolin: " << why << "\n"; return 1;
    case TSingleInstance::Role::Unguarded:
      std::cerr << "tavolin: " << why << "; another Tavolin with this configuration would not be noticed\n";
      break;
  }
  TToolTipPause toolTips;
  qApp->installEventFilter(&toolTips);
  TShellServices services = DesktopShellServices();
  const TAutostart autostart(TAutostart::EntryFile(qEnvironmentVariable("XDG_CONFIG_HOME").toStdString(),
                                                   qEnvironmentVariable("HOME").toStdString()),
                             StartCommand(line));
  services.autostartEnabled = [&autostart] { return autostart.Enabled(); };
  services.setAutostart = [&autostart](bool on) { autostart.Set(on); };
  TMainForm shell(base, services);
  shell.SetAuthorMode(line.log);
  platform::OnTerminationSignals([&shell] { shell.actExitExecute(); });
  instance.onOpenSkins = [&shell](const std::vector<std::string>& files) { shell.OpenSkinFiles(files); };
  try {
    shell.FormCreate();
    shell.OpenSkinFiles(line.openSkins);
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
  if (line.mode == StartMode::Run || line.mode == StartMode::Install) {
    if (!skinFilesExist(line)) return 2;
    if (std::optional<std::string> why = missingDisplay(line)) {
      std::cerr << "tavolin: no display (" << *why << "): run it on a desktop, or without one under xvfb-run (xvfb-run -a tavolin)\n";
      return 2;
    }
  }
  if (offscreen(line)) qInstallMessageHandler(quietOffscreenPlugin);
  // Resolved once: it prepares the user's folders and reads the configuration's code page.
  std::optional<TBaseDirectory> shellBase;
  if (line.mode == StartMode::Run || line.mode == StartMode::Install) shellBase = resolveBase(line);
  if (AnyHasWebPane(skinsToOpen(line, shellBase))) LoadWebEnginePlugin();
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
    const TStoredSettings stored = line.storedSettings ? TStoredSettings::Used : TStoredSettings::Ignored;
    return RenderSkin(line.skinFile, line.pngFile, line.afterMs, stored, std::cerr);
  }
  SetSkinEngineFactory(ScrivelSkinEngines(log));
  if (line.mode == StartMode::Run || line.mode == StartMode::Install) {
    // Menus, dialogs and notices in the configuration's Language, else the locale's.
    const std::string configFile = scrivel::codepage::toUtf8(shellBase->configFile);
    InstallUiLanguage(ParseUiLanguage(configured(configFile, kUiLanguageKey)), QLocale::system());
  }
  if (line.mode == StartMode::Pack) return PackSkinCommand(line.packDir, line.packageFile, std::cout, std::cerr);
  if (line.mode == StartMode::Install) {
    // The unpacked skin opens like a skin file of the command line: in the running Tavolin
    // if there is one.
    const std::string skinFolder = scrivel::codepage::toUtf8(shellBase->SkinFolder());
    std::optional<std::string> installed = InstallSkinCommand(line.packageFile, skinFolder, std::cerr);
    if (!installed) return 1;
    line.openSkins.push_back(*installed);
  }
  return runShell(line, *shellBase);
}
