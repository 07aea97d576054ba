#pragma once
// The `format`/`sprintf`/`printf` formatter: a format string with specifiers
//   "%" [index ":"] ["-"] [width] ["." precision] type
// applied to a list of integer, floating or text arguments.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace scrivel {

// Integer-kind values pass as integers, floating ones as doubles, everything else as text.
using FormatArgument = std::variant<std::int32_t, double, std::string>;
using FormatArguments = std::vector<FormatArgument>;

// A conversion error; its message is what the script sees (as "EConvertError").
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string formatText(std::string_view format, const FormatArguments& arguments);

}  // namespace scrivel
