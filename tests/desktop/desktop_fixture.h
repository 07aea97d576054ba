#pragma once
// Skin windows under a window manager on Xvfb, with the pointer driven by xdotool.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QWindow>

#include <fstream>
#include <memory>
#include <string>

#include "app/skin_list.h"
#include "skin/scrivel_skin_engine.h"
#include "skin/skin_form.h"

#include <X11/Xlib.h>

namespace tavolin::desktop {

inline Display* AppDisplay() { return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->display(); }

// Lets the X server, the window manager and Qt exchange what is pending.
inline void Pump(int ms) {
  QElapsedTimer clock;
  clock.start();
  do {
    XSync(AppDisplay(), False);
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  } while (clock.elapsed() < ms);
}

inline void Settle(QWidget& widget) {
  QElapsedTimer clock;
  clock.start();
  while (!(widget.windowHandle() && widget.windowHandle()->isExposed()) && clock.elapsed() < 3000) Pump(20);
  ASSERT_TRUE(widget.windowHandle()->isExposed());
  Pump(150);
}

// Runs xdotool with `arguments` while the application keeps handling its events.
inline void Xdotool(const QStringList& arguments) {
  QProcess tool;
  tool.start("xdotool", arguments);
  ASSERT_TRUE(tool.waitForStarted(3000));
  QElapsedTimer clock;
  clock.start();
  while (tool.state() != QProcess::NotRunning && clock.elapsed() < 10000) Pump(10);
  ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
  Pump(300);
}

// Where the window's top-left corner is on the screen, as the X server has it.
inline QPoint ScreenPosition(QWidget& widget) {
  Display* display = AppDisplay();
  ::Window child = 0;
  int x = 0, y = 0;
  XTranslateCoordinates(display, static_cast<::Window>(widget.winId()), DefaultRootWindow(display), 0, 0, &x, &y,
                        &child);
  return {x, y};
}

// Skins with their real script engine, opened as the shell opens them.
class DesktopSkins : public ::testing::Test {
 protected:
  void SetUp() override {
    SetApplicationSkinList(&forms_);
    SetSkinEngineFactory(ScrivelSkinEngines(TScriptLog::Silent));
  }
  void TearDown() override {
    forms_.Clear();
    SetSkinEngineFactory(nullptr);
    SetApplicationSkinList(nullptr);
    Pump(50);
  }
  // Writes `xml` as `name` in the test's folder with a plain 100 x 60 background.
  std::string Write(const std::string& name, const std::string& xml) {
    QImage picture(100, 60, QImage::Format_RGB32);
    picture.fill(qRgb(40, 120, 200));
    picture.save(dir_.filePath("card.png"));
    const std::string path = dir_.filePath(QString::fromStdString(name)).toStdString();
    std::ofstream(path) << xml;
    return path;
  }
  TSkinForm& Open(const std::string& path) {
    auto& form = static_cast<TSkinForm&>(forms_.Add(std::make_unique<TSkinForm>(path)));
    form.showMessage = [](const QString& text) { ADD_FAILURE() << text.toStdString(); };
    form.LoadSkin();
    form.ShowSkin();
    Settle(form);
    return form;
  }

  QTemporaryDir dir_;
  TFormList forms_;
};

}  // namespace tavolin::desktop

inline void PrintTo(const QPoint& point, std::ostream* out) { *out << "(" << point.x() << "," << point.y() << ")"; }
