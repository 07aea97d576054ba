#include "skin/scrivel_skin_engine.h"

#include <iostream>

#include "app/menu_captions.h"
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
      : host_(captions::kApplicationTitle, scrivel::gui::Console::No), scrivel_(&host_) {
    // The skin window stays on top and has no frame: its script's dialogs must belong to
    // it to appear above it, centred on it. The owner is watched, so it never dangles.
    host_.QtDialogs().SetOwner(&form);
    const std::string& skinFileName = form.SkinFileName();
    RegisterHostClasses(scrivel_.Engine());
    scrivel::gui::RegisterVclClasses(scrivel_);
    scrivel_.LibraryPath().push_back(skinFileName.substr(0, skinFileName.rfind('/') + 1));
    if (log == TScriptLog::ToStderr) ConnectLog(skinFileName.substr(skinFileName.rfind('/') + 1));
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
  void ConnectLog(const std::string& prefix) {
    auto print = [prefix](scrivel::TJBaseScrivel&, const std::string& text) { PrintLines(prefix, text); };
    // Error reports arrive on OnStderr as well as OnError; printing one is enough.
    scrivel_.OnStdout = print;
    scrivel_.OnStderr = print;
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

  scrivel::gui::TQtHostServices host_;
  scrivel::TScrivel scrivel_;
};

}  // namespace

TSkinEngineFactory ScrivelSkinEngines(TScriptLog log) {
  return [log](TSkinForm& form) { return std::make_unique<TScrivelSkinEngine>(form, log); };
}

}  // namespace tavolin
