#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "skin/skin_values.h"

namespace tavolin {

// The `Font.Color` text of the window configuration. Values are blue × 65536 +
// green × 256 + red; system colours are 0x80000000 plus their index.
// A colour with a name is written as that name, any other as "$" and 8 hex digits.
std::string ColorToConfigText(TColor colour);

// Reads a colour name (letter case ignored), a decimal integer or "$" and hex digits;
// nothing for other text.
std::optional<TColor> ConfigTextToColor(std::string_view text);

}  // namespace tavolin
