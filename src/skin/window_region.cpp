/*
 * Turns a picture into a window shape by scanning each row for runs of non-transparent pixels and
 * stacking equal neighbouring rows into bands of rectangles.
 */
#include "skin/window_region.h"

#include <vector>

namespace tavolin {
namespace {

constexpr QRgb kColourBits = 0x00FFFFFF;

// Half-open runs [begin, end) of one row, in ascending order.
struct Run {
  int begin;
  int end;
  bool operator==(const Run&) const = default;
};

// Expects `transparent` without alpha bits. With T transparent and X not, the row TTXXTX yields
// [2, 4) and [5, 6).
void ScanRow(const QRgb* row, int width, QRgb transparent, std::vector<Run>& runs) {
  runs.clear();
  int x = 0;
  while (x < width) {
    while (x < width && (row[x] & kColourBits) == transparent) ++x;
    if (x == width) break;
    const int begin = x;
    while (x < width && (row[x] & kColourBits) != transparent) ++x;
    runs.push_back({begin, x});
  }
}

void EmitBand(const std::vector<Run>& runs, int top, int bottom, std::vector<QRect>& rects) {
  for (const Run& run : runs) rects.emplace_back(run.begin, top, run.end - run.begin, bottom - top);
}

}  // namespace

QRegion BuildRegion(const QImage& picture, QRgb transparent) {
  // Other formats are converted because the scan reads each pixel as a 32-bit QRgb.
  const QImage pixels = picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
                            ? picture
                            : picture.convertToFormat(QImage::Format_ARGB32);
  transparent &= kColourBits;
  const int width = pixels.width();
  std::vector<QRect> rects;
  std::vector<Run> band;
  std::vector<Run> row;
  int bandTop = 0;
  for (int y = 0; y < pixels.height(); ++y) {
    ScanRow(reinterpret_cast<const QRgb*>(pixels.constScanLine(y)), width, transparent, row);
    // A band is emitted only when the runs change. If rows 0 to 2 hold [2, 5) and row 3 is empty,
    // y = 3 emits a 3 by 3 rectangle at (2, 0).
    if (row == band) continue;
    EmitBand(band, bandTop, y, rects);
    band.swap(row);
    bandTop = y;
  }
  EmitBand(band, bandTop, pixels.height(), rects);
  QRegion region;
  // setRects requires disjoint rectangles sorted by top, then left, with equal heights within a
  // band; the scan order provides this.
  region.setRects(rects.data(), static_cast<int>(rects.size()));
  return region;
}

}  // namespace tavolin
