// The "2倍で表示" switch of a skin with a picture, a text, a text area and a cut-out
// region, on the test's screen (run with QT_SCALE_FACTOR=2 and without): enlarged by the
// device pixel ratio or pixel for pixel, the native size, the shapes and what the window
// draws follow the switch, while the skin's script sees skin pixels and points either way.
// The screenshots are kept in SCREENSHOT_DIR to be looked at.

#include <QDir>

#include "desktop/desktop_fixture.h"
#include "skin/control_bounds.h"
#include "skin/skin_menu.h"

#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

namespace tavolin::desktop {
namespace {

constexpr QRgb kBlue = qRgb(30, 90, 200);
constexpr QRgb kRed = qRgb(220, 20, 20);

qreal ScreenRatio() { return qGuiApp->primaryScreen()->devicePixelRatio(); }

// Device pixels per skin pixel.
qreal DeviceScale(TSkinSize size) { return ScaleForScreen(size, ScreenRatio()) * ScreenRatio(); }

::Window NativeWindow(QWidget& form) { return static_cast<::Window>(form.windowHandle()->winId()); }

QSize NativeSize(QWidget& form) {
  XWindowAttributes attributes{};
  XGetWindowAttributes(AppDisplay(), NativeWindow(form), &attributes);
  return {attributes.width, attributes.height};
}

// Whether a point of the window (device pixels) lies in its bounding or input shape.
bool InShape(QWidget& form, int kind, QPointF at) {
  int count = 0, ordering = 0;
  XRectangle* rects = XShapeGetRectangles(AppDisplay(), NativeWindow(form), kind, &count, &ordering);
  bool inside = false;
  for (int i = 0; i < count && !inside; ++i) {
    inside = QRect(rects[i].x, rects[i].y, rects[i].width, rects[i].height).contains(at.toPoint());
  }
  XFree(rects);
  return inside;
}

// What the screen shows where the window is.
QImage Screenshot(QWidget& form) {
  Display* display = AppDisplay();
  const QPoint at = ScreenPosition(form);
  const QSize size = NativeSize(form);
  XImage* shown = XGetImage(display, DefaultRootWindow(display), at.x(), at.y(), static_cast<unsigned>(size.width()),
                            static_cast<unsigned>(size.height()), AllPlanes, ZPixmap);
  QImage picture(size, QImage::Format_RGB32);
  for (int y = 0; y < size.height(); ++y) {
    for (int x = 0; x < size.width(); ++x) picture.setPixel(x, y, static_cast<QRgb>(XGetPixel(shown, x, y)) | 0xFF000000);
  }
  XDestroyImage(shown);
  return picture;
}

bool Near(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) < 30 && std::abs(qGreen(a) - qGreen(b)) < 30 && std::abs(qBlue(a) - qBlue(b)) < 30;
}

class HiDpiSwitch : public DesktopSkins {
 protected:
  // A 100 x 60 blue background whose left 31 columns are cut out, a red 21 x 11 picture
  // at an odd place, a text that tells what the script reads, and a text area.
  std::string WriteSkin() {
    QImage back(100, 60, QImage::Format_RGB32);
    back.fill(kBlue);
    for (int y = 0; y < 60; ++y) {
      for (int x = 0; x < 31; ++x) back.setPixel(x, y, qRgb(255, 0, 255));
    }
    back.save(dir_.filePath("back.png"));
    QImage dot(21, 11, QImage::Format_RGB32);
    dot.fill(kRed);
    dot.save(dir_.filePath("dot.png"));
    return Write("s.xml",
                 "<skin><window id=\"w\" background=\"back.png\" left=\"40\" top=\"40\"/>"
                 "<image id=\"dot\" src=\"dot.png\" left=\"41\" top=\"35\"/>"
                 "<text id=\"t\" left=\"32\" top=\"4\" fontsize=\"9\" fontcolor=\"#FFFFFF\" value=\"x\"/>"
                 "<textarea id=\"m\" left=\"70\" top=\"30\" width=\"26\" height=\"20\"/>"
                 "<event><oncreate>t.value = dot.left + ' ' + dot.top + ' ' + w.width + ' ' + w.height + ' ' + "
                 "t.fontSize;</oncreate></event></skin>");
  }

  // Opens the skin as the shell does after a reload; notes the window's reload requests.
  TSkinForm& Reopen(const std::string& skin) {
    forms_.Clear();
    TSkinForm& form = Open(skin);
    form.onReloadRequested = [this] { ++reloads_; };
    return form;
  }

  // Checks the window against its size; returns the text's height in skin pixels.
  int Check(TSkinForm& form, TSkinSize size) {
    const std::string name = size == TSkinSize::Enlarged ? "enlarged" : "device pixels";
    SCOPED_TRACE(name);
    const qreal k = DeviceScale(size);
    EXPECT_EQ(form.SkinSize(), size);
    EXPECT_EQ(form.Menu().Action(TSkinMenuItem::DoubleSize)->isChecked(), size == TSkinSize::Enlarged);
    EXPECT_EQ(NativeSize(form), QSize(qRound(100 * k), qRound(60 * k)));
    EXPECT_EQ(form.Labels[0].text(), QStringLiteral("41 35 100 60 9")) << "the script reads skin pixels and points";

    EXPECT_FALSE(InShape(form, ShapeBounding, QPointF(15, 30) * k)) << "the cut-out columns";
    // An odd edge, to the device pixel.
    EXPECT_FALSE(InShape(form, ShapeBounding, QPointF(31 * k - 1, 30 * k))) << "the last cut-out column";
    EXPECT_TRUE(InShape(form, ShapeBounding, QPointF(31, 30) * k));
    EXPECT_TRUE(InShape(form, ShapeBounding, QPointF(99, 59) * k));
    EXPECT_FALSE(InShape(form, ShapeBounding, QPointF(101, 30) * k));

    const QImage shot = Screenshot(form);
    QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
    shot.save(QStringLiteral(SCREENSHOT_DIR "/hidpi-ratio%1-%2.png").arg(ScreenRatio()).arg(QString::fromStdString(name)));
    EXPECT_TRUE(Near(shot.pixel((QPointF(50, 55) * k).toPoint()), kBlue));
    EXPECT_TRUE(Near(shot.pixel((QPointF(51, 40) * k).toPoint()), kRed)) << "the picture";
    EXPECT_TRUE(Near(shot.pixel((QPointF(64, 40) * k).toPoint()), kBlue)) << "beside the picture";

    // Pass-through leaves only the text area to the mouse.
    form.NThroughClick();
    Pump(100);
    EXPECT_TRUE(InShape(form, ShapeInput, QPointF(82, 40) * k));
    EXPECT_FALSE(InShape(form, ShapeInput, QPointF(60, 40) * k));
    EXPECT_FALSE(InShape(form, ShapeInput, QPointF(98, 40) * k));
    form.ClearThrough();
    return SkinBounds(form.Labels[0]).height();
  }

  int reloads_ = 0;
};

TEST_F(HiDpiSwitch, EnlargedOrPixelForPixelFromTheSkinMenu) {
  const std::string skin = WriteSkin();
  const int changes = ScreenRatio() > 1.0 ? 1 : 0;  // both sizes are one where the ratio is 1
  TSkinForm* form = &Reopen(skin);
  const int enlargedText = Check(*form, TSkinSize::Enlarged);
  form->Menu().Action(TSkinMenuItem::DoubleSize)->trigger();
  Pump(50);
  EXPECT_EQ(reloads_, changes) << "a new scale builds the window again";

  form = &Reopen(skin);
  const int pixelText = Check(*form, TSkinSize::DevicePixels);
  EXPECT_NEAR(pixelText, enlargedText, 2) << "the text is drawn at the scaled size";
  form->Menu().Action(TSkinMenuItem::DoubleSize)->trigger();
  Pump(50);
  EXPECT_EQ(reloads_, 2 * changes);
  Check(Reopen(skin), TSkinSize::Enlarged);
}

}  // namespace
}  // namespace tavolin::desktop
