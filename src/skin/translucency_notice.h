#pragma once

namespace tavolin {

// Called when a skin wants opacity or per-pixel alpha: when the display cannot blend
// windows (no compositing manager on X11), tells the user once per run and returns
// false, so that the window falls back to its mask.
bool TranslucencyAvailable();

}  // namespace tavolin
