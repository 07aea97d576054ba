#pragma once
// The global object's dialogs on a terminal, for the runner without a display: the message
// goes to the error stream, and a choice or an answer is read as one line. Without an
// interactive input every dialog gives its cancel result at once, so scripts never hang
// in a pipe.

#include <cstdio>
#include <optional>
#include <string>

#include "script/core/dialog_services.h"
#include "script/core/host_services.h"

namespace scrivel {

enum class Interactive { No, Yes };

class TTerminalDialogs : public TDialogServices {
 public:
  // `interactive` tells whether `in` is a terminal (see isInteractive).
  TTerminalDialogs(std::FILE* in, std::FILE* err, Interactive interactive, std::string applicationTitle);
  static Interactive isInteractive(std::FILE* in);

  // A one-button box just shows its text; otherwise the buttons are listed and a line
  // chooses one: its number or the start of its caption ("y", "cancel"), empty for the
  // default button.
  MessageAnswer ShowMessageBox(const MessageBoxRequest& request) override;
  // An empty line keeps the default text.
  std::optional<std::string> ShowPrompt(const PromptRequest& request) override;
  // Lines up to the end of input (Ctrl-D); the lines are joined with CR LF.
  std::optional<std::string> ShowTextArea(const TextAreaRequest& request) override;
  // The items are listed with their marks; a line of item numbers sets the marks anew,
  // an empty line keeps them.
  CheckListResult ShowCheckList(const CheckListRequest& request) override;
  // A path typed as a line (empty: the initial path, if any); for several files one path
  // per line up to an empty line.
  std::vector<std::string> ShowFileDialog(const FileDialogRequest& request) override;

 private:
  void show(const std::string& caption, const std::string& text);
  void write(const std::string& nativeText);
  std::optional<std::string> readLine();

  std::FILE* in_;
  std::FILE* err_;
  Interactive interactive_;
};

// The runner's host without a display: no window system, dialogs on the terminal.
class TTerminalHostServices : public TPlainHostServices {
 public:
  explicit TTerminalHostServices(std::string applicationTitle)
      : dialogs_(stdin, stderr, TTerminalDialogs::isInteractive(stdin), std::move(applicationTitle)) {}
  TDialogServices& Dialogs() override { return dialogs_; }

 private:
  TTerminalDialogs dialogs_;
};

}  // namespace scrivel
