// A skin window on a real X server: its background shapes it and pass-through leaves
// only its text area to the mouse.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QWindow>

#include <fstream>
#include <functional>

#include "app/skin_list.h"
#include "skin/scrivel_skin_engine.h"
#include "skin/skin_appearance.h"
#include "skin/skin_form.h"
#include "x_server.h"

#include <X11/Xlib.h>

namespace tavolin {
namespace {

using xtest::AppDisplay;
using xtest::WindowAt;

void Settle(QWidget& widget) { ASSERT_TRUE(xtest::Settle(widget)); }

// A background whose left third is fully transparent, the middle half transparent.
std::string WriteLayerSkin(const QTemporaryDir& dir) {
  QImage picture(90, 60, QImage::Format_ARGB32);
  picture.fill(qRgba(30, 90, 200, 255));
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 60; ++x) picture.setPixel(x, y, x < 30 ? qRgba(0, 0, 0, 0) : qRgba(30, 90, 200, 100));
  }
  picture.save(dir.filePath("soft.png"));
  const std::string skin = dir.filePath("layer.xml").toStdString();
  std::ofstream(skin) << "<skin><window background=\"soft.png\" layermode=\"true\" left=\"50\" top=\"50\"/></skin>";
  return skin;
}

// A skin window opened over a plain window, to see which of them a click reaches.
class SkinOverWindowOnX : public testing::Test {
 protected:
  void SetUp() override {
    below_.setGeometry(0, 0, 300, 200);
    below_.show();
    Settle(below_);
  }
  void Open(const std::string& skin) {
    form_ = std::make_unique<TSkinForm>(skin);
    form_->SetStoreWriting(TStoreWriting::Never);
    form_->LoadSkin();
    form_->ShowSkin();
    Settle(*form_);
  }
  ::Window Skin() { return static_cast<::Window>(form_->winId()); }
  ::Window Underneath() { return static_cast<::Window>(below_.winId()); }

  QTemporaryDir dir_;
  QWidget below_;
  std::unique_ptr<TSkinForm> form_;
};
using PerPixelWindowOnX = SkinOverWindowOnX;
using KeyedWindowOnX = SkinOverWindowOnX;

TEST_F(PerPixelWindowOnX, WithoutCompositingTheMaskKeepsTheMostlyOpaquePixels) {
  Open(WriteLayerSkin(dir_));
  EXPECT_EQ(WindowAt(60, 80), Underneath());
  EXPECT_EQ(WindowAt(95, 80), Underneath());
  EXPECT_EQ(WindowAt(125, 80), Skin());
}

// The skin's script runs in a Scrivel engine, its host objects bound through the open skins.
class ScriptedSkins {
 public:
  ScriptedSkins() {
    SetApplicationSkinList(&forms_);
    SetSkinEngineFactory(ScrivelSkinEngines(TScriptLog::Silent));
  }
  ~ScriptedSkins() {
    SetSkinEngineFactory(nullptr);
    forms_.Clear();
    SetApplicationSkinList(nullptr);
  }
  TSkinForm& Open(const std::string& skin) {
    auto& form = static_cast<TSkinForm&>(forms_.Add(std::make_unique<TSkinForm>(skin)));
    form.SetStoreWriting(TStoreWriting::Never);
    form.LoadSkin();
    form.ShowSkin();
    Settle(form);
    return form;
  }

 private:
  TFormList forms_;
};

TEST_F(PerPixelWindowOnX, ANewBackgroundFromTheScriptReshapesTheWindow) {
  WriteLayerSkin(dir_);
  QImage opaque(90, 60, QImage::Format_ARGB32);
  opaque.fill(qRgba(200, 90, 30, 255));
  ASSERT_TRUE(opaque.save(dir_.filePath("opaque.png")));
  const std::string skin = dir_.filePath("swap.xml").toStdString();
  std::ofstream(skin) << "<skin><window id=\"w\" background=\"soft.png\" layermode=\"true\" left=\"50\" top=\"50\">"
                         "<onmousedown>w.background = 'opaque.png';</onmousedown></window></skin>";
  ScriptedSkins skins;
  TSkinForm& form = skins.Open(skin);
  const ::Window shown = static_cast<::Window>(form.winId());
  ASSERT_EQ(WindowAt(60, 80), Underneath());
  form.CallScript("wOnMouseDown", "");
  ASSERT_EQ(form.Engine->ErrorReport(), "");
  XSync(AppDisplay(), False);
  EXPECT_EQ(WindowAt(60, 80), shown);  // the transparent third is drawn now
  EXPECT_EQ(form.Appearance().LayerImage().pixel(5, 5), qRgba(200, 90, 30, 255));
}

TEST_F(PerPixelWindowOnX, WithCompositingClicksPassOnlyWhereNothingShows) {
  // Stand in for a compositing manager by owning its selection.
  Display* display = AppDisplay();
  const ::Window owner = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  const Atom selection = XInternAtom(display, "_NET_WM_CM_S0", False);
  XSetSelectionOwner(display, selection, owner, CurrentTime);
  Open(WriteLayerSkin(dir_));
  EXPECT_EQ(WindowAt(60, 80), Underneath());
  EXPECT_EQ(WindowAt(95, 80), Skin());
  EXPECT_EQ(WindowAt(125, 80), Skin());
  XSetSelectionOwner(display, selection, 0, CurrentTime);
  XDestroyWindow(display, owner);
}

TEST_F(PerPixelWindowOnX, ACompositorStartedOrStoppedLaterSwitchesTheWindowLive) {
  Open(WriteLayerSkin(dir_));
  ASSERT_EQ(WindowAt(95, 80), Underneath());  // the half-transparent middle is masked away
  Display* display = AppDisplay();
  const ::Window owner = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  const Atom selection = XInternAtom(display, "_NET_WM_CM_S0", False);
  // The switch follows the selection's owner through the event loop; a loaded machine
  // may take a while to deliver it.
  auto settlesTo = [](const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 5000) {
      XSync(AppDisplay(), False);
      QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return done();
  };
  XSetSelectionOwner(display, selection, owner, CurrentTime);
  // Blended now: it shows, so it takes the click.
  EXPECT_TRUE(settlesTo([&] { return WindowAt(95, 80) == Skin(); }));
  EXPECT_EQ(WindowAt(60, 80), Underneath());
  XDestroyWindow(display, owner);  // the compositor exits
  EXPECT_TRUE(settlesTo([&] { return WindowAt(95, 80) == Underneath(); }));
  EXPECT_EQ(WindowAt(125, 80), Skin());
}

TEST(SkinWindowOnX, BackgroundShapesAndPassThroughKeepsTheTextArea) {
  QTemporaryDir dir;
  const std::string skin = xtest::WriteKeyedSkin(dir, 50, 50);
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

TEST_F(KeyedWindowOnX, ATextAreaTakesClicksOnItsWholeRectangle) {
  const std::string skin = dir_.filePath("note.xml").toStdString();
  std::ofstream(skin) << "<skin><window left=\"50\" top=\"50\" width=\"200\" height=\"100\" fontcolor=\"#FFFFFF\"/>"
                         "<text value=\"note\" left=\"2\" top=\"2\"/>"
                         "<textarea id=\"m\" left=\"20\" top=\"30\" width=\"120\" height=\"50\" value=\"a\"/></skin>";
  Open(skin);
  QApplication::processEvents();
  XSync(AppDisplay(), False);
  EXPECT_EQ(WindowAt(50 + 120, 50 + 70), Skin());        // no letter there
  EXPECT_EQ(WindowAt(50 + 180, 50 + 90), Underneath());  // beside the text area
}

}  // namespace
}  // namespace tavolin
