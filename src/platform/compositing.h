#pragma once

namespace tavolin {

// Whether translucent windows (constant opacity, per-pixel alpha) are shown as such.
// On X11 that needs a running compositing manager; other platforms always blend.
bool IsCompositingActive();

}  // namespace tavolin
