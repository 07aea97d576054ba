/*
 * Reads the primary screen's geometry through Qt, testing the application object and then the
 * screen before using either.
 */
#include "platform/system_info/screen_size.h"

#include <QGuiApplication>
#include <QScreen>

namespace tavolin::systeminfo {

ScreenSize primaryScreenSize() {
  if (!qGuiApp) return {};
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return {};
  QSize size = screen->geometry().size();
  return {size.width(), size.height()};
}

}  // namespace tavolin::systeminfo
