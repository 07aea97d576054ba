#pragma once
// One QApplication for the whole test program (offscreen platform).

#include <QApplication>

namespace tavolin::testing {

inline void EnsureQtApp() {
  static int argc = 1;
  static char name[] = "tavolin_unit_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
  (void)app;
}

}  // namespace tavolin::testing
