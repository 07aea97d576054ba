#pragma once
// The global object's dialogs on a terminal, for the runner without a display: the message
// goes to the error stream, and a choice or an answer is read as one line. Without an
// interactive input every dialog gives its cancel result at once, so scripts never hang
// in a pipe.

#include <cstdio>
#include <optional>
#include <string>

#include "script/core/dialog_requests.h"

namespace scrivel {

enum class Interactive { No, Yes };

class TerminalDialogs {
 public:
  // `interactive` tells whether `in` is a terminal (see isInteractive).
  TerminalDialogs(std::FILE* in, std::FILE* err, Interactive interactive);
  static Interactive isInteractive(std::FILE* in);

  // A one-button box just shows its text; otherwise the buttons are listed and a line
  // chooses one: its number or the start of its caption ("y", "cancel"), empty for the
  // default button.
  MessageAnswer messageBox(const MessageBoxRequest& request);
  // An empty line keeps the default text.
  std::optional<std::string> prompt(const PromptRequest& request);
  // Lines up to the end of input (Ctrl-D); the lines are joined with CR LF.
  std::optional<std::string> textArea(const TextAreaRequest& request);
  // The items are listed with their marks; a line of item numbers sets the marks anew,
  // an empty line keeps them.
  CheckListResult checkList(const CheckListRequest& request);

 private:
  void show(const std::string& caption, const std::string& text);
  void write(const std::string& nativeText);
  std::optional<std::string> readLine();

  std::FILE* in_;
  std::FILE* err_;
  Interactive interactive_;
};

}  // namespace scrivel
