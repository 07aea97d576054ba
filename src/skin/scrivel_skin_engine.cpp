#include "skin/scrivel_skin_engine.h"

#include "app/menu_captions.h"
#include "platform/x11_input_state.h"
#include "hostobjects/host_classes.h"
#include "script/core/code_page.h"
#include "script/core/engine.h"
#include "script/core/scrivel.h"
#include "script/gui/qt_host_services.h"
#include "script/gui/vcl/vcl_library.h"
#include "skin/skin_form.h"

namespace tavolin {
namespace {

class TScrivelSkinEngine : public TSkinEngine {
 public:
  TScrivelSkinEngine(TSkinForm& form, TScriptLog log)
      : host_(captions::kApplicationTitle, scrivel::gui::Console::No), scrivel_(&host_), form_(form) {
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
    report_.clear();
    scrivel_.Run();
  }
  void CallFunction(std::string_view name, std::string_view argument) override {
    report_.clear();
    scrivel::TJValue result;
    scrivel_.CallFunction(name, {scrivel::THostValue(std::string(argument))}, result);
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

  scrivel::gui::TQtHostServices host_;
  scrivel::TScrivel scrivel_;
  TSkinForm& form_;
  std::string report_;  // of the last compile, run or call
};

}  // namespace

TSkinEngineFactory ScrivelSkinEngines(TScriptLog log) {
  return [log](TSkinForm& form) { return std::make_unique<TScrivelSkinEngine>(form, log); };
}

}  // namespace tavolin
