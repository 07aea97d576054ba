#include "hostobjects/image_rotation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavolin {

QImage rotateImage(const QImage& source, int degrees) {
  if (source.isNull()) return QImage();
  const QImage pixels = source.convertToFormat(QImage::Format_RGB888);
  const int width = pixels.width(), height = pixels.height();
  QImage rotated(width, height, QImage::Format_RGB888);
  rotated.fill(Qt::black);

  const int cx = width / 2, cy = height / 2;
  const double theta = -degrees * std::numbers::pi / 180.0;
  const double s = std::sin(theta), c = std::cos(theta);
  const uchar* in = pixels.constBits();
  const qsizetype stride = pixels.bytesPerLine();
  for (int y = 0; y < height; ++y) {
    uchar* out = rotated.scanLine(y);
    // Offsets doubled so that pixel centres fall on odd numbers.
    const int dy = 2 * (y - cy) + 1;
    for (int x = 0; x < width; ++x) {
      const int dx = 2 * (x - cx) + 1;
      // lrint rounds halves to even in the default rounding mode, which nothing changes.
      const int u = static_cast<int>(std::lrint(dx * c - dy * s));
      const int v = static_cast<int>(std::lrint(dx * s + dy * c));
      // Integer division truncates toward zero: -1 / 2 is 0, -3 / 2 is -1.
      const int sx = (u - 1) / 2 + cx, sy = (v - 1) / 2 + cy;
      if (sx < 0 || sx >= width || sy < 0 || sy >= height) continue;
      const uchar* pixel = in + sy * stride + 3 * sx;
      std::copy(pixel, pixel + 3, out + 3 * x);
    }
  }
  return rotated;
}

}  // namespace tavolin
