#pragma once
// Size of the primary screen in the coordinates skin windows are placed in.

namespace tavolin::systeminfo {

struct ScreenSize {
  int width = 0;
  int height = 0;
};

// Zeros when no screen is known (no GUI application yet, or a headless platform).
ScreenSize primaryScreenSize();

}  // namespace tavolin::systeminfo
