#pragma once
// The transparency a PNG file declares, read from its chunks: whether it has any (an alpha
// channel or a tRNS chunk) and the colour of its tRNS chunk.

#include <string_view>

#include "skin/skin_values.h"

namespace tavolin {

struct PngTransparency {
  bool any = false;
  // The tRNS colour; black when the picture only has an alpha channel.
  TColor colour = 0;
};

// Nothing for bytes that are not a PNG.
PngTransparency ReadPngTransparency(std::string_view bytes);

}  // namespace tavolin
