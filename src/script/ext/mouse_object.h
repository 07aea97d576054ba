#pragma once
// Mouse: the buttons held down and the pointer position in screen pixels at this moment
// (read through the host's input state).

#include "script/core/object.h"

namespace scrivel {

class TJMouse : public TJObject {
 public:
  TJMouse(TJBaseEngine* engine, TJValueList* args);
  const TJPropertyTable* Properties() const override;

  bool Left() const;
  bool Middle() const;
  bool Right() const;
  std::int32_t X() const;
  std::int32_t Y() const;
};

}  // namespace scrivel
