#pragma once
// The host services of a Qt program: Qt's event loop for doEvents and the post-run loop,
// and the real dialogs.

#include <string>

#include "script/core/host_services.h"
#include "script/gui/qt_dialogs.h"

namespace scrivel::gui {

enum class Console { No, Yes };

class TQtHostServices : public THostServices {
 public:
  TQtHostServices(std::string applicationTitle, Console console)
      : dialogs_(std::move(applicationTitle)), console_(console) {}

  // Processes pending events; false once the application is shutting down.
  bool ProcessEvents() override;
  // Drawing, timers and other windows' work go on; user input waits in the queue until
  // the call returns, so the waiting window takes none.
  void ProcessEventsWhileWaiting() override;
  bool IsConsole() const override { return console_ == Console::Yes; }
  TDialogServices& Dialogs() override { return dialogs_; }
  TQtDialogs& QtDialogs() { return dialogs_; }
  // The window system's key and pointer state (see src/platform); none: the neutral one.
  void SetInput(const TInputState* input) { input_ = input; }
  const TInputState& Input() const override { return input_ ? *input_ : THostServices::Input(); }
  bool HasClipboardText() override;
  std::string ClipboardText() override;
  void SetClipboardText(const std::string& text) override;

 private:
  TQtDialogs dialogs_;
  Console console_;
  const TInputState* input_ = nullptr;
};

}  // namespace scrivel::gui
