#pragma once
// Whether the X display that Qt's xcb platform would use can be reached, asked before Qt
// starts: without one Qt aborts with a message about reinstalling the application.

#include <optional>
#include <string>

namespace tavolin::platform {

// Nothing when the display `name` (empty: $DISPLAY) accepts a connection, otherwise why not.
std::optional<std::string> UnreachableDisplay(const std::string& name);

}  // namespace tavolin::platform
