#pragma once
// What the tests on a real X server share: the display, waiting for a window to show, the
// window a click at a screen point reaches, and a shaped skin with a text area.

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>

#include <fstream>
#include <string>

#include <X11/Xlib.h>

namespace tavolin::xtest {

inline Display* AppDisplay() { return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->display(); }

// Processes events until the window is exposed, and for at least `atLeastMs`.
inline bool Settle(QWidget& widget, int atLeastMs = 0) {
  QElapsedTimer clock;
  clock.start();
  do {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    XSync(AppDisplay(), False);
  } while ((!(widget.windowHandle() && widget.windowHandle()->isExposed()) || clock.elapsed() < atLeastMs) &&
           clock.elapsed() < 2000);
  return widget.windowHandle() && widget.windowHandle()->isExposed();
}

// The top-level window that a click at a screen point (device pixels) would reach.
inline ::Window WindowAt(int x, int y) {
  Display* display = AppDisplay();
  const ::Window root = DefaultRootWindow(display);
  XWarpPointer(display, 0, root, 0, 0, 0, 0, x, y);
  ::Window rootReturn = 0, child = 0;
  int rootX = 0, rootY = 0, winX = 0, winY = 0;
  unsigned int buttons = 0;
  XQueryPointer(display, root, &rootReturn, &child, &rootX, &rootY, &winX, &winY, &buttons);
  return child;
}

// A 100 x 60 blue skin at (left, top) whose left 30 columns are magenta, cut out of the
// window, with a text area at (70, 10) of 25 x 20.
inline std::string WriteKeyedSkin(const QTemporaryDir& dir, int left, int top) {
  QImage picture(100, 60, QImage::Format_RGB32);
  picture.fill(qRgb(30, 90, 200));
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 30; ++x) picture.setPixel(x, y, qRgb(255, 0, 255));
  }
  picture.save(dir.filePath("back.png"));
  const std::string skin = dir.filePath("s.xml").toStdString();
  std::ofstream(skin) << "<skin><window background=\"back.png\" left=\"" << left << "\" top=\"" << top << "\"/>"
                      << "<textarea id=\"m\" left=\"70\" top=\"10\" width=\"25\" height=\"20\"/></skin>";
  return skin;
}

}  // namespace tavolin::xtest
