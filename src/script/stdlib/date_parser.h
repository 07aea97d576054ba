#pragma once
// Reading a date text: first the Japanese locale form "yyyy/m/d[ h:mm[:ss]]" (or a time
// alone, which lands on 1899-12-30), then the positional form "Month day year h m s ms"
// split at commas, colons and blanks, where every field that is not there keeps the
// current local value.

#include <optional>
#include <string_view>

#include "script/stdlib/date_time.h"

namespace scrivel::datetime {

// The locale form alone; nothing when the text is not in it.
std::optional<double> parseLocaleDateTime(std::string_view text, const DateParts& now);
// The whole parser; `now` is the current local date and time. The day count is returned
// as written, without any zone adjustment.
double parseDateText(std::string_view text, const DateParts& now);

}  // namespace scrivel::datetime
