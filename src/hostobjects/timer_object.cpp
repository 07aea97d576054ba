/*
 * Exposes one timer element's period to scripts as "interval", alongside its name and id; Bind
 * picks the timer by id.
 */
#include "hostobjects/timer_object.h"

namespace tavolin {

TTimerObject::TTimerObject(scrivel::TJBaseEngine* engine, scrivel::TJValueList*) : THostObject(engine, "timer") {}

const scrivel::TJPropertyTable* TTimerObject::Properties() const {
  using T = TTimerObject;
  static const scrivel::TJPropertyTable table{
      hostprop::SkinName<T>(),
      hostprop::Id<T>(),
      scrivel::prop::Integer<T>("interval", &T::Interval, &T::SetInterval),
  };
  return &table;
}

// A null window clears the binding instead of keeping the previous timer.
void TTimerObject::Bind(TSkinForm* window) { timer_.reset(window ? window->Timers.Find(Id()) : nullptr); }

}  // namespace tavolin
