#pragma once
// The Date class's pattern language ("yyyy/mm/dd hh:nn:ss", "c", "dddd", "am/pm", …),
// with the Japanese names and formats of locale_conventions.h.

#include <string>
#include <string_view>

namespace scrivel::datetime {

// Formats a day count (already in the wanted zone). An empty pattern means "c".
std::string formatDateTime(std::string_view pattern, double days);

}  // namespace scrivel::datetime
