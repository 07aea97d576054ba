/*
 * Tests the display by really connecting: a given name wins over DISPLAY, two empty values are
 * reported without trying, and a connection that opens is closed at once.
 */
#include "platform/display_check.h"

#include <cstdlib>

#include <X11/Xlib.h>

namespace tavolin::platform {

std::optional<std::string> UnreachableDisplay(const std::string& name) {
  const char* variable = std::getenv("DISPLAY");
  const std::string display = !name.empty() ? name : variable ? variable : "";
  if (display.empty()) return "DISPLAY is not set";
  Display* connection = XOpenDisplay(display.c_str());
  if (connection == nullptr) return "cannot open display " + display;
  XCloseDisplay(connection);
  return std::nullopt;
}

}  // namespace tavolin::platform
