/*
 * Answers each question about a key by asking the host's input state anew, so no key state is
 * stored here.
 */
#include "script/ext/keyboard_object.h"

#include "script/core/base_engine.h"
#include "script/core/host_services.h"

namespace scrivel {

TJKeyboard::TJKeyboard(TJBaseEngine* engine, TJValueList* args) : TJObject(engine) { SetClassName("Keyboard"); }

const TJPropertyTable* TJKeyboard::Properties() const {
  using T = TJKeyboard;
  static const TJPropertyTable table{
      prop::Boolean<T>("shift", &T::Shift),
      prop::Boolean<T>("ctrl", &T::Ctrl),
      prop::Boolean<T>("alt", &T::Alt),
  };
  return &table;
}

const TJMethodTable* TJKeyboard::Methods() const {
  static const TJMethodTable table{{{"isDown", &TJKeyboard::DoIsDown}}, TJObject::Methods()};
  return &table;
}

bool TJKeyboard::Down(std::int32_t virtualKey) const { return Engine()->Host().Input().KeyDown(virtualKey); }

void TJKeyboard::DoIsDown(TJValueList* args, TJValue& result) {
  const std::int32_t code = ArgCount(args) > 0 ? args->Get(0).ToChar() : 0;
  // A code outside 1 to 255, or the 0 that stands for a missing argument, clears the result
  // instead of giving false, so a script can tell it from a key that is up.
  if (code <= 0 || code > 255) return result.Clear();
  result.SetBool(Down(code));
}

}  // namespace scrivel
