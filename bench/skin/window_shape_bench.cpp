// Shaping and presenting a full-HD skin background, against one plain pass over the
// same pixels (the floor any per-pixel operation has to pay).

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <cstdint>

#include "skin/layer_composer.h"
#include "skin/window_region.h"

namespace {

constexpr QRgb kMagenta = 0xFFFF00FF;

// A rounded panel with a hole, on magenta: a few runs per row, as real skins have.
QImage Background() {
  QImage image(1920, 1080, QImage::Format_ARGB32);
  image.fill(kMagenta);
  QPainter painter(&image);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(40, 80, 160, 200));
  painter.drawRoundedRect(QRect(40, 40, 1840, 1000), 120, 120);
  painter.setBrush(QColor(kMagenta));
  painter.drawEllipse(QRect(800, 400, 320, 280));
  return image;
}

void BM_PlainPass(benchmark::State& state) {
  const QImage image = Background();
  for (auto _ : state) {
    std::uint32_t sum = 0;
    for (int y = 0; y < image.height(); ++y) {
      const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      for (int x = 0; x < image.width(); ++x) sum += row[x] & 0x00FFFFFF;
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_PlainPass)->Unit(benchmark::kMillisecond);

void BM_BuildRegion(benchmark::State& state) {
  const QImage image = Background();
  for (auto _ : state) benchmark::DoNotOptimize(tavolin::BuildRegion(image, kMagenta));
}
BENCHMARK(BM_BuildRegion)->Unit(benchmark::kMillisecond);

void BM_Present(benchmark::State& state) {
  const QImage image = Background().convertToFormat(QImage::Format_RGB32);
  const QImage mask = tavolin::ExtractAlphaChannel(Background());
  for (auto _ : state) benchmark::DoNotOptimize(tavolin::Premultiply(image, mask));
}
BENCHMARK(BM_Present)->Unit(benchmark::kMillisecond);

void BM_ComposeLayer(benchmark::State& state) {
  tavolin::TLayerComposer composer;
  composer.SetUp(Background());
  for (auto _ : state) benchmark::DoNotOptimize(composer.Compose({}, {}, Qt::LeftToRight));
}
BENCHMARK(BM_ComposeLayer)->Unit(benchmark::kMillisecond);

}  // namespace
