#pragma once
// Decimal numbers with a thousands separator between groups of three digits.

#include <cstdint>
#include <string>
#include <string_view>

namespace tavolin::systeminfo {

std::string groupThousands(std::uint64_t value, std::string_view separator);

// The user's locale separator as UTF-8; "," where the locale has none (the C locale).
std::string userThousandsSeparator();

}  // namespace tavolin::systeminfo
