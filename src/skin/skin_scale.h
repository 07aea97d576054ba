#pragma once
// How many logical pixels one skin pixel takes on a skin window. Qt draws every window at
// its screen's device pixel ratio, so a scale of 1 shows a skin at twice its size on a
// ratio-2 screen; 1/ratio shows it pixel for pixel. Scripts and stores see skin pixels and
// points whatever the scale: each control keeps its skin bounds, and what is shown follows
// from them.

#include <QFont>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QWidget>

namespace tavolin {

// Whether a skin is drawn enlarged by its screen's device pixel ratio or pixel for pixel.
enum class TSkinSize { Enlarged, DevicePixels };

// The scale of a skin of that size on a screen with `ratio`.
qreal ScaleForScreen(TSkinSize size, qreal ratio);

// The scale of the window the control is on; 1 until SetSkinScale.
qreal SkinScale(const QWidget& control);
// Set on the window before its controls are placed; its own font follows.
void SetSkinScale(QWidget& window, qreal scale);

// The logical rectangle that covers `skin` (edges rounded outwards).
QRect ShownRect(const QRect& skin, qreal scale);
// The skin length of a logical one (rounded up: the text it measures must fit).
int SkinLength(int shown, qreal scale);
QSize SkinSizeOf(const QSize& shown, qreal scale);
// The picture drawn one picture pixel per skin pixel (its device pixel ratio set to match).
QImage ShownImage(const QImage& picture, qreal scale);

// Font sizes in skin points, kept in the font at the shown size.
void SetSkinPointSize(QFont& font, int points, qreal scale);
int SkinPointSize(const QFont& font, qreal scale);
// The font at `factor` times its size.
QFont ScaledFont(const QFont& font, qreal factor);

}  // namespace tavolin
