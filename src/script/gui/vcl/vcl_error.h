#pragma once
// The error of the script GUI classes: "EVCLError", its message led by the wrapper's
// class name ("VCLButton - VCL is null").

#include <string>

#include "script/core/exceptions.h"

namespace scrivel::gui {

inline constexpr const char* kVCLError = "EVCLError";
inline constexpr const char* kVCLIsNull = "VCL is null";
inline constexpr const char* kArgumentsError = "arguments error";
inline constexpr const char* kNoDisplay = "no display: script dialogs need a window system";
inline constexpr const char* kReadComponentError = "read component error: ";

[[noreturn]] inline void throwVclError(const std::string& className, const std::string& message) {
  throw EJThrow(kVCLError, className + " - " + message);
}

}  // namespace scrivel::gui
