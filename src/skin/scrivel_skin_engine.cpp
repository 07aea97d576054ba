#include "skin/scrivel_skin_engine.h"

#include <sstream>

#include "app/menu_captions.h"
#include "platform/x11_input_state.h"
#include "hostobjects/host_classes.h"
#include "script/core/code_page.h"
#include "script/core/engine.h"
#include "script/core/scrivel.h"
#include "script/gui/qt_host_services.h"
#include "script/gui/vcl/vcl_library.h"
#include "skin/script_watchdog.h"
#include "skin/skin_form.h"

namespace tavolin {
namespace {

// Every dialog gets its cancel answer at once, and the log (with stderr) says so.
class TCancelledDialogs : public scrivel::TDialogServices {
 public:
  explicit TCancelledDialogs(std::string skinFileName)
      : scrivel::TDialogServices(captions::kApplicationTitle), skinFileName_(std::move(skinFileName)) {}

  scrivel::MessageAnswer ShowMessageBox(const scrivel::MessageBoxRequest& request) override {
    Tell(request.text);
    return scrivel::TDialogServices::ShowMessageBox(request);
  }
  std::optional<std::string> ShowPrompt(const scrivel::PromptRequest& request) override {
    Tell(request.text);
    return std::nullopt;
  }
  std::optional<std::string> ShowTextArea(const scrivel::TextAreaRequest& request) override {
    Tell(request.text);
    return std::nullopt;
  }
  scrivel::CheckListResult ShowCheckList(const scrivel::CheckListRequest& request) override {
    Tell(request.caption);
    return scrivel::TDialogServices::ShowCheckList(request);
  }

 private:
  void Tell(const std::string& text) const {
    TLogBook::Instance().Add(skinFileName_, LogLevel::Warning,
                             "a script dialog was answered as cancelled: " + scrivel::codepage::toUtf8(text),
                             TScriptLog::ToStderr);
  }

  std::string skinFileName_;
};

class TSkinHostServices : public scrivel::gui::TQtHostServices {
 public:
  TSkinHostServices(const std::string& skinFileName, TScriptDialogs dialogs)
      : scrivel::gui::TQtHostServices(captions::kApplicationTitle, scrivel::gui::Console::No),
        cancelled_(dialogs == TScriptDialogs::Cancelled ? std::make_unique<TCancelledDialogs>(skinFileName) : nullptr) {}

  scrivel::TDialogServices& Dialogs() override {
    if (cancelled_) return *cancelled_;
    return scrivel::gui::TQtHostServices::Dialogs();
  }

 private:
  std::unique_ptr<TCancelledDialogs> cancelled_;
};

class TScrivelSkinEngine : public TSkinEngine {
 public:
  TScrivelSkinEngine(TSkinForm& form, TScriptLog log, TScriptDialogs dialogs)
      : host_(form.SkinFileName(), dialogs), scrivel_(&host_), watchdog_(scrivel_), form_(form) {
    // The skin window stays on top and has no frame: its script's dialogs must belong to
    // it to appear above it, centred on it. The owner is watched, so it never dangles.
    host_.QtDialogs().SetOwner(&form);
    host_.SetInput(&x11::SystemInputState());
    const std::string& skinFileName = form.SkinFileName();
    RegisterHostClasses(scrivel_.Engine());
    scrivel::gui::RegisterVclClasses(scrivel_);
    scrivel_.LibraryPath().push_back(skinFileName.substr(0, skinFileName.rfind('/') + 1));
    scrivel_.OnError = [this](scrivel::TJBaseScrivel&, int, const std::string& text) { report_ = text; };
    ConnectLog(skinFileName, log);
  }

  bool Compile(const std::string& script) override {
    report_.clear();
    return scrivel_.Compile(script);
  }
  void Run() override {
    Watched([this] { scrivel_.Run(); });
  }
  void CallFunction(std::string_view name, std::string_view argument) override {
    Watched([&] {
      scrivel::TJValue result;
      scrivel_.CallFunction(name, {scrivel::THostValue(std::string(argument))}, result);
    });
  }
  bool Busy() override { return scrivel_.Engine().Running(); }
  std::string ErrorReport() const override { return report_; }

 private:
  void ConnectLog(const std::string& skinFileName, TScriptLog log) {
    scrivel_.OnStdout = [skinFileName, log](scrivel::TJBaseScrivel&, const std::string& text) {
      TLogBook::Instance().Add(skinFileName, LogLevel::Output, scrivel::codepage::toUtf8(text), log);
    };
    // Error reports arrive on OnStderr as well as OnError; taking one is enough. A report
    // is recorded just before it is written: it names a line of the generated script,
    // which the skin author never sees, so it is told with the skin file's line.
    scrivel_.OnStderr = [this, skinFileName, log](scrivel::TJBaseScrivel&, const std::string& text) {
      const std::string shown = text == scrivel_.LastError() ? form_.Script.Locate(text).text : text;
      TLogBook::Instance().Add(skinFileName, LogLevel::Error, scrivel::codepage::toUtf8(shown), log);
    };
  }

  // A call refused because another one runs must not restart that one's time. A stop at
  // the limit is always told on stderr, with the skin file's line: the skin seemed frozen.
  template <typename Call>
  void Watched(Call call) {
    if (Busy()) return;
    report_.clear();
    watchdog_.CallStarts();
    call();
    if (watchdog_.LastStop() != TScriptWatchdog::Stop::TimeLimit) return;
    std::ostringstream text;
    text << "the script was stopped after running for " << ScriptTimeLimit().count() / 1000.0
         << " s: " << scrivel::codepage::toUtf8(form_.Script.Locate(report_).text);
    TLogBook::Instance().Add(form_.SkinFileName(), LogLevel::Error, text.str(), TScriptLog::ToStderr);
  }

  TSkinHostServices host_;
  scrivel::TScrivel scrivel_;
  TScriptWatchdog watchdog_;
  TSkinForm& form_;
  std::string report_;  // of the last compile, run or call
};

}  // namespace

TSkinEngineFactory ScrivelSkinEngines(TScriptLog log, TScriptDialogs dialogs) {
  return [log, dialogs](TSkinForm& form) { return std::make_unique<TScrivelSkinEngine>(form, log, dialogs); };
}

}  // namespace tavolin
