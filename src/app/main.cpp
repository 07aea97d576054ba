#include <QApplication>
#include <QMessageBox>

#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/main_form.h"
#include "app/menu_captions.h"
#include "app/print_script.h"
#include "app/render_skin.h"
#include "app/tool_tip_pause.h"
#include "platform/termination_signals.h"
#include "script/core/code_page.h"
#include "skin/ex_web.h"
#include "skin/scrivel_skin_engine.h"
#include "skin/skin_loader.h"

using namespace tavolin;

namespace {

// Widget hosts need global positions and stacking, which Wayland does not give clients.
void choosePlatform(const TCommandLine& line) {
  bool chosen = line.platformGiven || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
  if (line.mode == StartMode::PrintScript || line.mode == StartMode::Render) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  } else if (!chosen && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    qputenv("QT_QPA_PLATFORM", "xcb");
  }
}

int runShell(const TCommandLine& line) {
  TBaseDirectory base = ResolveBaseDirectory(
      ProcessBaseInputs(line.home, QCoreApplication::applicationFilePath().toStdString()));
  // Paths inside the program are code-page strings.
  base.base = scrivel::codepage::fromUtf8(base.base);
  base.configFile = scrivel::codepage::fromUtf8(base.configFile);
  TToolTipPause toolTips;
  qApp->installEventFilter(&toolTips);
  TMainForm shell(base, DesktopShellServices());
  platform::OnTerminationSignals([&shell] { shell.actExitExecute(); });
  try {
    shell.FormCreate();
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
  PrepareWebEngine();
  QApplication app(argc, argv);
  QApplication::setApplicationName(captions::kApplicationTitle);
  QApplication::setQuitOnLastWindowClosed(false);
  if (line.mode == StartMode::PrintScript) return PrintSkinScript(line.skinFile, std::cout, std::cerr);
  const TScriptLog log = line.log ? TScriptLog::ToStderr : TScriptLog::Silent;
  if (line.mode == StartMode::Render) {
    // Nobody is there to answer a dialog.
    SetSkinEngineFactory(ScrivelSkinEngines(log, TScriptDialogs::Cancelled));
    return RenderSkin(line.skinFile, line.pngFile, line.afterMs, std::cerr);
  }
  SetSkinEngineFactory(ScrivelSkinEngines(log));
  return runShell(line);
}
