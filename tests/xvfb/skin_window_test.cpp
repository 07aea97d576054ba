// A skin window on a real X server: its background shapes it and pass-through leaves
// only its text area to the mouse.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QWindow>

#include <fstream>

#include "skin/skin_form.h"

#include <X11/Xlib.h>

namespace tavolin {
namespace {

Display* AppDisplay() { return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->display(); }

void Settle(QWidget& widget) {
  QElapsedTimer clock;
  clock.start();
  do {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    XSync(AppDisplay(), False);
  } while (!(widget.windowHandle() && widget.windowHandle()->isExposed()) && clock.elapsed() < 2000);
  ASSERT_TRUE(widget.windowHandle()->isExposed());
}

::Window WindowAt(int x, int y) {
  Display* display = AppDisplay();
  const ::Window root = DefaultRootWindow(display);
  XWarpPointer(display, 0, root, 0, 0, 0, 0, x, y);
  ::Window rootReturn = 0, child = 0;
  int rootX = 0, rootY = 0, winX = 0, winY = 0;
  unsigned int buttons = 0;
  XQueryPointer(display, root, &rootReturn, &child, &rootX, &rootY, &winX, &winY, &buttons);
  return child;
}

TEST(SkinWindowOnX, BackgroundShapesAndPassThroughKeepsTheTextArea) {
  QTemporaryDir dir;
  QImage picture(100, 60, QImage::Format_RGB32);
  picture.fill(qRgb(30, 90, 200));
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 30; ++x) picture.setPixel(x, y, qRgb(255, 0, 255));
  }
  ASSERT_TRUE(picture.save(dir.filePath("back.png")));
  const std::string skin = dir.filePath("s.xml").toStdString();
  std::ofstream(skin) << "<skin><window background=\"back.png\" left=\"50\" top=\"50\"/>"
                         "<textarea id=\"m\" left=\"70\" top=\"10\" width=\"25\" height=\"20\"/></skin>";
  QWidget below;
  below.setGeometry(0, 0, 300, 200);
  below.show();
  Settle(below);
  TSkinForm form(skin);
  form.SetStoreWriting(TStoreWriting::Never);
  form.LoadSkin();
  form.ShowSkin();
  Settle(form);
  const ::Window skinWindow = static_cast<::Window>(form.winId());
  const ::Window belowWindow = static_cast<::Window>(below.winId());
  EXPECT_EQ(WindowAt(60, 80), belowWindow);  // the magenta strip is cut out
  EXPECT_EQ(WindowAt(100, 80), skinWindow);
  form.NThroughClick();
  XSync(AppDisplay(), False);
  EXPECT_EQ(WindowAt(100, 80), belowWindow);
  EXPECT_EQ(WindowAt(130, 70), skinWindow);  // inside the text area
  form.ClearThrough();
  XSync(AppDisplay(), False);
  EXPECT_EQ(WindowAt(100, 80), skinWindow);
}

}  // namespace
}  // namespace tavolin
