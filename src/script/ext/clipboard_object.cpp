/*
 * Lets a script read, replace and test for clipboard text by going straight to the engine's host;
 * nothing is cached here, so two reads can differ if the clipboard changes in between.
 */
#include "script/ext/clipboard_object.h"

#include "script/core/base_engine.h"
#include "script/core/host_services.h"

namespace scrivel {

TJClipboard::TJClipboard(TJBaseEngine* engine, TJValueList* args) : TJObject(engine) { SetClassName("Clipboard"); }

const TJPropertyTable* TJClipboard::Properties() const {
  static const TJPropertyTable table{prop::String<TJClipboard>("asText", &TJClipboard::AsText, &TJClipboard::SetAsText)};
  return &table;
}

const TJMethodTable* TJClipboard::Methods() const {
  static const TJMethodTable table{{{"hasText", &TJClipboard::DoHasText}}, TJObject::Methods()};
  return &table;
}

std::string TJClipboard::AsText() const {
  THostServices& host = Engine()->Host();
  // Asks first, so a clipboard without text gives an empty string and ClipboardText() isn't
  // called.
  return host.HasClipboardText() ? host.ClipboardText() : std::string();
}

void TJClipboard::SetAsText(const std::string& text) { Engine()->Host().SetClipboardText(text); }

void TJClipboard::DoHasText(TJValueList* args, TJValue& result) { result.SetBool(Engine()->Host().HasClipboardText()); }

}  // namespace scrivel
