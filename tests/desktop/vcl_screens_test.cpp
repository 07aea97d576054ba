// Script-built forms on a real X server with a window manager: what reaches the screen
// is what the form paints. One script per family of controls; the screen and the
// reference (the form's own rendering) are kept in SCREENSHOT_DIR to be looked at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QScreen>
#include <QWindow>

#include <string>

#include "script/core/scrivel.h"
#include "script/gui/qt_host_services.h"
#include "script/gui/vcl/vcl_library.h"

namespace scrivel::gui {
namespace {

// The name serves as window caption, test name and screenshot file name, so it must be unique and
// made of letters, digits or underscores.
struct Family {
  const char* name;
  const char* script;
};

// Each script adds controls to a form `f` that the test creates before it and shows after it.
// Coordinates are chosen for a form of 264 by 184: the memo of the first family, for example, ends
// at 256 by 176.
const Family kFamilies[] = {
    {"standard",
     "var e = new VCLEdit(f); e.setBounds(8, 8, 160, 24); e.Text = 'Edit text';"
     "var b = new VCLButton(f); b.setBounds(176, 8, 80, 26); b.Caption = 'Button';"
     "var l = new VCLLabel(f); l.Left = 8; l.Top = 44; l.Caption = 'A label'; l.Font.Style = 'fsBold';"
     "var c = new VCLCheckBox(f); c.setBounds(8, 68, 120, 20); c.Caption = 'Checked'; c.Checked = true;"
     "var r = new VCLRadioButton(f); r.setBounds(136, 68, 120, 20); r.Caption = 'Radio';"
     "var m = new VCLMemo(f); m.setBounds(8, 96, 248, 80); m.Lines.CommaText = '\"first line\",\"second line\"';"},
    {"lists",
     "var l = new VCLListBox(f); l.setBounds(8, 8, 120, 90); l.Items.CommaText = 'apple,banana,cherry'; l.ItemIndex = 1;"
     "var c = new VCLComboBox(f); c.setBounds(136, 8, 120, 24); c.Items.CommaText = 'red,green'; c.ItemIndex = 0;"
     "var k = new VCLCheckListBox(f); k.setBounds(136, 40, 120, 58); k.Items.CommaText = 'one,two'; k.checked(0, true);"
     "var g = new VCLRadioGroup(f); g.setBounds(8, 104, 248, 72); g.Caption = 'Pick'; g.Items.CommaText = 'this,that';"
     "g.ItemIndex = 0;"},
    {"containers",
     "var t = new VCLToolBar(f); var b = new VCLToolButton(t); b.Caption = 'Go'; b.Width = 40;"
     "var s = new VCLStatusBar(f); s.SimplePanel = true; s.SimpleText = 'Ready';"
     "var p = new VCLPanel(f); p.Align = 'alLeft'; p.Width = 80; p.Caption = 'Panel';"
     "var sp = new VCLSplitter(f); sp.Align = 'alLeft';"
     "var pc = new VCLPageControl(f); pc.Align = 'alClient'; var a = new VCLTabSheet(pc); a.Caption = 'First';"
     "var z = new VCLTabSheet(pc); z.Caption = 'Second'; var g = new VCLGroupBox(a); g.setBounds(8, 8, 140, 60);"
     "g.Caption = 'Group';"},
    {"views",
     "var t = new VCLTreeView(f); t.setBounds(8, 8, 120, 100); var r = t.Items.add(null, 'root');"
     "t.Items.addChild(r, 'child'); r.Expanded = true;"
     "var v = new VCLListView(f); v.setBounds(136, 8, 120, 100); v.ViewStyle = 'vsReport';"
     "v.Columns.add().Caption = 'Name'; v.Items.add().Caption = 'row';"
     "var p = new VCLProgressBar(f); p.setBounds(8, 116, 248, 16); p.Position = 60;"
     "var s = new VCLSpinEdit(f); s.setBounds(8, 140, 80, 24); s.Value = 7;"
     "var u = new VCLUpDown(f); u.setBounds(96, 140, 40, 24); u.Position = 3;"},
    {"menus",
     "var m = new VCLMainMenu(f); var file = new VCLMenuItem(); file.Caption = '&File'; m.Items.add(file);"
     "var open = new VCLMenuItem(); open.Caption = '&Open'; file.add(open);"
     "var help = new VCLMenuItem(); help.Caption = '&Help'; m.Items.add(help);"
     "var l = new VCLLabel(f); l.Left = 8; l.Top = 8; l.Caption = 'Under the menu';"},
};

class VclScreens : public ::testing::TestWithParam<Family> {};

// Looks among the visible top-level windows for the one a script opened, as the script gives no
// widget back. Returns null when none has the title.
QWidget* windowTitled(const QString& title) {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible() && w->windowTitle() == title) return w;
  }
  return nullptr;
}

// Waits up to 3 seconds for the window to be exposed, then handles events for another 300 ms. It
// does not report a timeout; the comparison of images shows that.
void settle(QWidget* w) {
  QElapsedTimer clock;
  clock.start();
  // The native window may not exist yet, so its handle is tested before it is asked anything.
  while (clock.elapsed() < 3000 && !(w->windowHandle() && w->windowHandle()->isExposed())) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  // Let the window manager finish placing it and every control paint.
  clock.restart();
  while (clock.elapsed() < 300) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The share of pixels that differ by more than a little in any channel.
double difference(const QImage& a, const QImage& b) {
  // Images of different size count as wholly different, which also keeps the loops below within
  // both images.
  if (a.size() != b.size()) return 1;
  qint64 differing = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      // A channel may be off by 8 and still match; 9 in any one channel counts the pixel, once.
      if (qAbs(qRed(p) - qRed(q)) > 8 || qAbs(qGreen(p) - qGreen(q)) > 8 || qAbs(qBlue(p) - qBlue(q)) > 8) ++differing;
    }
  }
  // With 264 by 184 pixels, 48576 in all, 485 differing ones give just under 0.01 and 486 just
  // over it.
  return static_cast<double>(differing) / (a.width() * a.height());
}

// Compiles and runs one family's script, then compares the form's own rendering with a grab of the
// screen at the same place.
TEST_P(VclScreens, ScreenShowsWhatTheFormPaints) {
  const Family& family = GetParam();
  TQtHostServices host("test", Console::Yes);
  // The engine keeps using the host it is given, so the host is declared first and outlives it.
  TScrivel scrivel(&host);
  RegisterVclClasses(scrivel);
  std::string errors;
  // Collects the texts of compile and run errors alike, so they can be checked after each step.
  scrivel.OnError = [&errors](TJBaseScrivel&, int, const std::string& text) { errors += text; };
  // Showing the form comes last, when all its controls exist. The caption set here is what
  // windowTitled looks for.
  const std::string source = std::string("var f = new VCLForm(); f.Caption = '") + family.name +
                             "'; f.setBounds(60, 60, 264, 184); f.BorderStyle = 'bsDialog';" + family.script +
                             "f.show();";
  ASSERT_TRUE(scrivel.Compile(source)) << errors;
  scrivel.Run();
  ASSERT_EQ(errors, "");
  QWidget* w = windowTitled(QString::fromLatin1(family.name));
  ASSERT_NE(w, nullptr);
  settle(w);
  // grab() has the widget render itself without going through the screen. Both images are
  // converted to the same format, so alpha plays no part in the comparison.
  const QImage reference = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // The server may show the window a little after Qt painted it.
  QImage screen;
  QElapsedTimer clock;
  clock.start();
  // Grabs at least once and repeats until the images agree or 3 seconds have passed, so a slow
  // server costs time but not the test.
  do {
    QApplication::processEvents(QEventLoop::AllEvents, 50);
    // Asked anew in each round, because the window manager may still move the window.
    const QPoint at = w->mapToGlobal(QPoint(0, 0));
    // Window 0 stands for the whole screen, so this takes what is really visible there, including
    // anything that covers the form.
    screen = w->screen()->grabWindow(0, at.x(), at.y(), w->width(), w->height()).toImage().convertToFormat(QImage::Format_RGB32);
  } while (difference(screen, reference) >= 0.01 && clock.elapsed() < 3000);
  // The images are saved before the verdict, so a failed run leaves both to compare.
  QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
  screen.save(QStringLiteral(SCREENSHOT_DIR "/%1-screen.png").arg(family.name));
  reference.save(QStringLiteral(SCREENSHOT_DIR "/%1-reference.png").arg(family.name));
  EXPECT_LT(difference(screen, reference), 0.01) << family.name;
}

// Names each test after its family, so a failure shows which group of controls is concerned.
INSTANTIATE_TEST_SUITE_P(Vcl, VclScreens, ::testing::ValuesIn(kFamilies),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace scrivel::gui
