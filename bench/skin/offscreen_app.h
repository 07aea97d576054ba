#pragma once
// One Qt application on the offscreen platform for a benchmark program.

#include <QApplication>

namespace tavolin::bench {

inline void EnsureOffscreenApp() {
  static int argc = 1;
  static char name[] = "bench";
  static char* argv[] = {name, nullptr};
  if (QApplication::instance()) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(argc, argv);
}

}  // namespace tavolin::bench
