/*
 * Keeps a picture in three stages: source_ as loaded, displayed_ after turning, and shown_, a copy
 * with the key colour made clear that is built on demand. Loading, turning and choosing a colour
 * end in Changed(), which drops shown_ so that the next Shown() builds it again. Stretch and
 * opacity act only while painting and leave the copy alone.
 */
#include "skin/ex_image.h"

#include <QPainter>

#include "hostobjects/image_rotation.h"
#include "skin/skin_scale.h"

namespace tavolin {

TExImageItem::TExImageItem(QWidget* window) : QWidget(window) { resize(0, 0); }

void TExImageItem::LoadPicture(const std::string& path) {
  picturePath_ = path;
  TPicture picture = LoadPictureFile(path);
  if (picture.png.any) {
    transparentColor_ = picture.png.colour;
    transparent_ = true;
  }
  source_ = picture.image;
  displayed_ = source_;
  rotated_ = false;
  Changed();
}

void TExImageItem::Changed() {
  shown_ = QImage();
  update();
}

void TExImageItem::SetRotation(int degrees) {
  // A clock sets every hand each second; most of them have not moved.
  if (rotated_ && degrees == rotation_) return;
  rotated_ = true;
  rotation_ = degrees;
  transparent_ = true;
  displayed_ = rotateImage(source_, degrees);
  // The turned copy is keyed by its bottom-left pixel.
  if (!displayed_.isNull()) {
    QRgb corner = displayed_.pixel(0, displayed_.height() - 1);
    // TColor holds red in its low byte and QRgb in a high one, so a red corner 0xFFFF0000 becomes
    // 0x0000FF.
    transparentColor_ = static_cast<TColor>(qRed(corner) | (qGreen(corner) << 8) | (qBlue(corner) << 16));
  }
  Changed();
}

void TExImageItem::SetTransparentColor(TColor colour) {
  transparentColor_ = colour;
  transparent_ = true;
  // Lets a later SetRotation() with the same angle run in full and take its key from the corner
  // again.
  rotated_ = false;
  Changed();
}

void TExImageItem::SetStretch(bool on) {
  stretch_ = on;
  update();
}

void TExImageItem::SetOpacity(int opacity) {
  if (opacity_ == opacity) return;
  opacity_ = opacity;
  update();
}

const QImage& TExImageItem::Shown() const {
  if (!transparent_ || displayed_.isNull()) return displayed_;
  if (!shown_.isNull()) return shown_;
  QImage shown = displayed_.convertToFormat(QImage::Format_ARGB32);
  QRgb key = ToQColor(transparentColor_).rgb();
  for (int y = 0; y < shown.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(shown.scanLine(y));
    for (int x = 0; x < shown.width(); ++x) {
      // QColor::rgb() is opaque, so the pixel's alpha bits are forced on before the comparison.
      if ((row[x] | 0xFF000000u) == key) row[x] = 0;
    }
  }
  shown_ = std::move(shown);
  return shown_;
}

void TExImageItem::paintEvent(QPaintEvent*) {
  if (displayed_.isNull()) return;
  const QImage shown = ShownImage(Shown(), SkinScale(*this));
  QPainter painter(this);
  painter.setOpacity(opacity_ / 255.0);
  if (stretch_) {
    painter.drawImage(rect(), shown);
  } else {
    painter.drawImage(0, 0, shown);
  }
}

}  // namespace tavolin
