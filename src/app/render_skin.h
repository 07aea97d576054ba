#pragma once

#include <iosfwd>
#include <string>

#include "skin/skin_form.h"

namespace tavolin {

// Opens the skin without a display, runs its script, processes events for `afterMs`
// milliseconds and writes what the window shows as a PNG with alpha to `pngFile`.
// 0 on success; 1 with the reason on `err` when the skin does not load or compile or
// the picture cannot be written. The skin's stores are left as they were, and read only
// when `stored` says so: by default the skin shows as its file describes it.
int RenderSkin(const std::string& skinFile, const std::string& pngFile, int afterMs, TStoredSettings stored,
               std::ostream& err);

}  // namespace tavolin
