#pragma once
// What the engine needs from the program that embeds it and cannot do itself without a
// user interface: the Qt program implements this for skins and dialogs; the command-line
// runner uses TPlainHostServices.

#include <string>

#include "script/core/dialog_services.h"
#include "script/core/input_state.h"

namespace scrivel {

class THostServices {
 public:
  virtual ~THostServices() = default;
  // One pass over pending window-system events (the global doEvents and the post-run
  // event loop). False when the application is terminating.
  virtual bool ProcessEvents() = 0;
  // Called again and again while a script call waits on the network: the program may
  // draw and run what does not belong to the waiting engine (which refuses re-entry).
  virtual void ProcessEventsWhileWaiting() {}
  // True for a console program (isConsole).
  virtual bool IsConsole() const = 0;
  // The directory of the running program with a trailing separator, searched for
  // library files after the host's own entries; empty when unknown.
  virtual std::string ProgramDirectory() const { return {}; }
  // The dialogs scripts open; the base shows none and answers each with its cancel result.
  virtual TDialogServices& Dialogs() { return silentDialogs_; }
  // Key and pointer state; the base has none.
  virtual const TInputState& Input() const { return neutralInput_; }
  // The clipboard's text (code page); without a clipboard it never holds any.
  virtual bool HasClipboardText() { return false; }
  virtual std::string ClipboardText() { return {}; }
  virtual void SetClipboardText(const std::string& text) {}

 private:
  TDialogServices silentDialogs_;
  TInputState neutralInput_;
};

// No window system: nothing to process, never terminating.
class TPlainHostServices : public THostServices {
 public:
  bool ProcessEvents() override { return true; }
  bool IsConsole() const override { return true; }
};

}  // namespace scrivel
