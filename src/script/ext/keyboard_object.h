#pragma once
// Keyboard: the keys held down at this moment, whatever window has the focus, by the
// Windows virtual-key numbers scripts use (read through the host's input state).

#include "script/core/object.h"

namespace scrivel {

class TJKeyboard : public TJObject {
 public:
  TJKeyboard(TJBaseEngine* engine, TJValueList* args);
  const TJPropertyTable* Properties() const override;
  const TJMethodTable* Methods() const override;

  bool Shift() const { return Down(0x10); }
  bool Ctrl() const { return Down(0x11); }
  bool Alt() const { return Down(0x12); }

 private:
  bool Down(std::int32_t virtualKey) const;
  void DoIsDown(TJValueList* args, TJValue& result);
};

}  // namespace scrivel
