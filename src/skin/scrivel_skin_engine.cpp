#include "skin/scrivel_skin_engine.h"

#include <iostream>

#include "app/menu_captions.h"
#include "hostobjects/host_classes.h"
#include "script/core/code_page.h"
#include "script/core/engine.h"
#include "script/core/scrivel.h"
#include "script/gui/qt_host_services.h"
#include "skin/script_watchdog.h"
#include "skin/skin_form.h"

namespace tavolin {
namespace {

// Every dialog gets its cancel answer at once, and stderr says so.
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
    std::cerr << "tavolin: " << scrivel::codepage::toUtf8(skinFileName_) << ": a script dialog was answered as cancelled: "
              << scrivel::codepage::toUtf8(text) << "\n";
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
      : host_(form.SkinFileName(), dialogs), scrivel_(&host_), watchdog_(scrivel_), skinFileName_(form.SkinFileName()) {
    // The skin window stays on top and has no frame: its script's dialogs must belong to
    // it to appear above it, centred on it. The owner is watched, so it never dangles.
    host_.QtDialogs().SetOwner(&form);
    const std::string& skinFileName = form.SkinFileName();
    RegisterHostClasses(scrivel_.Engine());
    scrivel_.LibraryPath().push_back(skinFileName.substr(0, skinFileName.rfind('/') + 1));
    if (log == TScriptLog::ToStderr) ConnectLog(skinFileName.substr(skinFileName.rfind('/') + 1));
  }

  bool Compile(const std::string& script) override { return scrivel_.Compile(script); }
  void Run() override {
    Watched([this] { scrivel_.Run(); });
  }
  void CallFunction(std::string_view name, std::string_view argument) override {
    Watched([&] {
      scrivel::TJValue result;
      scrivel_.CallFunction(name, {scrivel::THostValue(std::string(argument))}, result);
    });
  }
  bool Busy() const override { return scrivel_.Engine().Running(); }
  std::string ErrorReport() const override {
    std::string report = scrivel_.LastError();
    while (!report.empty() && (report.back() == '\n' || report.back() == '\r')) report.pop_back();
    return report;
  }

 private:
  void ConnectLog(const std::string& prefix) {
    auto print = [prefix](scrivel::TJBaseScrivel&, const std::string& text) { PrintLines(prefix, text); };
    // Error reports arrive on OnStderr as well as OnError; printing one is enough.
    scrivel_.OnStdout = print;
    scrivel_.OnStderr = print;
  }

  // A call refused because another one runs must not restart that one's time.
  template <typename Call>
  void Watched(Call call) {
    if (Busy()) return;
    watchdog_.CallStarts();
    call();
    if (watchdog_.LastStop() != TScriptWatchdog::Stop::TimeLimit) return;
    std::cerr << "tavolin: " << scrivel::codepage::toUtf8(skinFileName_) << ": the script was stopped after running for "
              << ScriptTimeLimit().count() / 1000.0 << " s: " << scrivel::codepage::toUtf8(ErrorReport()) << "\n";
  }

  // Every line of `text` on stderr behind the skin file's name.
  static void PrintLines(const std::string& prefix, const std::string& text) {
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      std::cerr << prefix << ": " << scrivel::codepage::toUtf8(line) << "\n";
      start = end + 1;
    }
  }

  TSkinHostServices host_;
  mutable scrivel::TScrivel scrivel_;
  TScriptWatchdog watchdog_;
  std::string skinFileName_;
};

}  // namespace

TSkinEngineFactory ScrivelSkinEngines(TScriptLog log, TScriptDialogs dialogs) {
  return [log, dialogs](TSkinForm& form) { return std::make_unique<TScrivelSkinEngine>(form, log, dialogs); };
}

}  // namespace tavolin
