#pragma once
// The key and pointer state of the X server, for the Keyboard and Mouse script objects:
// the server's key map read as Windows virtual-key numbers, and the pointer's position
// and buttons. Without an X display (offscreen, Wayland without XWayland) it gives the
// neutral answers of the base.

#include "script/core/input_state.h"

namespace tavolin::x11 {

class TX11InputState : public scrivel::TInputState {
 public:
  bool KeyDown(std::int32_t virtualKey) const override;
  scrivel::TPointerState Pointer() const override;
};

// One for the process; it reads the display Qt uses.
const TX11InputState& SystemInputState();

}  // namespace tavolin::x11
