#include "hostobjects/image_rotation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavolin {
namespace {

double roundHalfToEven(double value) {
  double nearest = std::round(value);  // halves away from zero
  if (std::abs(value - std::trunc(value)) == 0.5) nearest = 2.0 * std::round(value / 2.0);
  return nearest;
}

}  // namespace

QImage rotateImage(const QImage& source, int degrees) {
  if (source.isNull()) return QImage();
  const QImage pixels = source.convertToFormat(QImage::Format_RGB888);
  const int width = pixels.width(), height = pixels.height();
  QImage rotated(width, height, QImage::Format_RGB888);
  rotated.fill(Qt::black);

  const int cx = width / 2, cy = height / 2;
  const double theta = -degrees * std::numbers::pi / 180.0;
  const double s = std::sin(theta), c = std::cos(theta);
  for (int y = 0; y < height; ++y) {
    uchar* out = rotated.scanLine(y);
    // Offsets doubled so that pixel centres fall on odd numbers.
    const int dy = 2 * (y - cy) + 1;
    for (int x = 0; x < width; ++x) {
      const int dx = 2 * (x - cx) + 1;
      const int u = int(roundHalfToEven(dx * c - dy * s));
      const int v = int(roundHalfToEven(dx * s + dy * c));
      // Integer division truncates toward zero: -1 / 2 is 0, -3 / 2 is -1.
      const int sx = (u - 1) / 2 + cx, sy = (v - 1) / 2 + cy;
      if (sx < 0 || sx >= width || sy < 0 || sy >= height) continue;
      const uchar* in = pixels.constScanLine(sy) + 3 * sx;
      std::copy(in, in + 3, out + 3 * x);
    }
  }
  return rotated;
}

}  // namespace tavolin
