#pragma once
// Where the running program lies, known before the application object exists.

#include <string>

namespace tavolin::platform {

// The executable's full path (UTF-8); empty when the system does not say.
std::string ProgramPath();

}  // namespace tavolin::platform
