#pragma once
// Text helpers the protocol code shares: header names, URL parts and listing fields are
// compared and trimmed alike everywhere.

#include <string>
#include <string_view>

namespace scrivel::net {

// White space (blanks, tabs, line ends) off both ends.
std::string_view TrimSpace(std::string_view text);
// ASCII letters in lower case.
std::string LowerCase(std::string_view text);
bool SameTextIgnoringCase(std::string_view a, std::string_view b);

}  // namespace scrivel::net
