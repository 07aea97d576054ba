#pragma once
// The live keyboard and pointer state that the Keyboard and Mouse objects read, whatever
// window has the focus. The base answers as a machine without them: nothing held down,
// the pointer at 0, 0.

#include <cstdint>

namespace scrivel {

struct TPointerState {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool left = false;
  bool middle = false;
  bool right = false;
};

class TInputState {
 public:
  virtual ~TInputState() = default;
  // Whether the key with this Windows virtual-key number (1-255; the mouse buttons 1, 2
  // and 4 included) is held down at this moment.
  virtual bool KeyDown(std::int32_t virtualKey) const { return false; }
  virtual TPointerState Pointer() const { return {}; }
};

}  // namespace scrivel
