#pragma once
// Clipboard: the text on the system clipboard, through the host.

#include "script/core/object.h"

namespace scrivel {

class TJClipboard : public TJObject {
 public:
  TJClipboard(TJBaseEngine* engine, TJValueList* args);
  const TJPropertyTable* Properties() const override;
  const TJMethodTable* Methods() const override;
  TJString ToString(const TJValue* arg = nullptr) override { return AsText(); }

  // Empty when the clipboard holds no text.
  std::string AsText() const;
  void SetAsText(const std::string& text);

 private:
  void DoHasText(TJValueList* args, TJValue& result);
};

}  // namespace scrivel
