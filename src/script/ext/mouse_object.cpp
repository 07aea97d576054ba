/*
 * Offers the pointer state as script properties, fetched from the host at each read.
 */
#include "script/ext/mouse_object.h"

#include "script/core/base_engine.h"
#include "script/core/host_services.h"

namespace scrivel {

TJMouse::TJMouse(TJBaseEngine* engine, TJValueList* args) : TJObject(engine) { SetClassName("Mouse"); }

const TJPropertyTable* TJMouse::Properties() const {
  using T = TJMouse;
  static const TJPropertyTable table{
      prop::Boolean<T>("lbutton", &T::Left),  prop::Boolean<T>("mbutton", &T::Middle),
      prop::Boolean<T>("rbutton", &T::Right), prop::Integer<T>("x", &T::X),
      prop::Integer<T>("y", &T::Y),
  };
  return &table;
}

// Each getter asks for the pointer state by itself, so x and y read one after the other may belong
// to different moments; nothing ties them to one snapshot.
bool TJMouse::Left() const { return Engine()->Host().Input().Pointer().left; }
bool TJMouse::Middle() const { return Engine()->Host().Input().Pointer().middle; }
bool TJMouse::Right() const { return Engine()->Host().Input().Pointer().right; }
std::int32_t TJMouse::X() const { return Engine()->Host().Input().Pointer().x; }
std::int32_t TJMouse::Y() const { return Engine()->Host().Input().Pointer().y; }

}  // namespace scrivel
