#pragma once
// HTTP dates: read in the three usual forms (RFC 1123 "Sun, 06 Nov 1994 08:49:37 GMT",
// RFC 850 "Sunday, 06-Nov-94 08:49:37 GMT", asctime "Sun Nov  6 08:49:37 1994"), also
// with "-" between the date parts as cookies write them; written in the RFC 1123 form.
// Instants are the engine's UTC day counts (see date_time.h).

#include <optional>
#include <string>
#include <string_view>

namespace scrivel::net {

std::optional<double> ParseHttpDate(std::string_view text);
std::string FormatHttpDate(double utcDays);

}  // namespace scrivel::net
