// Test entry point for code that needs a Qt application (widgets, fonts, painting).
// The platform comes from QT_QPA_PLATFORM (xcb under Xvfb); without it, offscreen, so
// that listing the tests at build time needs no display.

#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
