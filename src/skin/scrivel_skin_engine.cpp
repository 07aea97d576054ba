#include "skin/scrivel_skin_engine.h"

#include "app/menu_captions.h"
#include "hostobjects/host_classes.h"
#include "script/core/code_page.h"
#include "script/core/engine.h"
#include "script/core/scrivel.h"
#include "script/gui/qt_host_services.h"
#include "skin/skin_form.h"

namespace tavolin {
namespace {

class TScrivelSkinEngine : public TSkinEngine {
 public:
  TScrivelSkinEngine(TSkinForm& form, TScriptLog log)
      : host_(captions::kApplicationTitle, scrivel::gui::Console::No), scrivel_(&host_) {
    // The skin window stays on top and has no frame: its script's dialogs must belong to
    // it to appear above it, centred on it. The owner is watched, so it never dangles.
    host_.QtDialogs().SetOwner(&form);
    const std::string& skinFileName = form.SkinFileName();
    RegisterHostClasses(scrivel_.Engine());
    scrivel_.LibraryPath().push_back(skinFileName.substr(0, skinFileName.rfind('/') + 1));
    ConnectLog(skinFileName, log);
  }

  bool Compile(const std::string& script) override { return scrivel_.Compile(script); }
  void Run() override { scrivel_.Run(); }
  void CallFunction(std::string_view name, std::string_view argument) override {
    scrivel::TJValue result;
    scrivel_.CallFunction(name, {scrivel::THostValue(std::string(argument))}, result);
  }
  std::string ErrorReport() const override {
    std::string report = scrivel_.LastError();
    while (!report.empty() && (report.back() == '\n' || report.back() == '\r')) report.pop_back();
    return report;
  }

 private:
  // Error reports arrive on OnStderr as well as OnError; taking one is enough.
  void ConnectLog(const std::string& skinFileName, TScriptLog log) {
    auto to = [skinFileName, log](LogLevel level) {
      return [skinFileName, log, level](scrivel::TJBaseScrivel&, const std::string& text) {
        TLogBook::Instance().Add(skinFileName, level, scrivel::codepage::toUtf8(text), log);
      };
    };
    scrivel_.OnStdout = to(LogLevel::Output);
    scrivel_.OnStderr = to(LogLevel::Error);
  }

  scrivel::gui::TQtHostServices host_;
  scrivel::TScrivel scrivel_;
};

}  // namespace

TSkinEngineFactory ScrivelSkinEngines(TScriptLog log) {
  return [log](TSkinForm& form) { return std::make_unique<TScrivelSkinEngine>(form, log); };
}

}  // namespace tavolin
