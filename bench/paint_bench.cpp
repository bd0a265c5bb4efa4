// Boundary fill and circle costs; compare with BM_Memset64000 (clearing 64000 bytes).
#include <benchmark/benchmark.h>

#include "display/screen.h"

namespace tw {
namespace {

void BM_PaintAreaFullScreen(benchmark::State& state) {
  Screen s;
  int paint = 1;
  for (auto _ : state) {
    // Pixels of the paint colour do not stop a fill, so alternating two colours repaints
    // the whole screen every time without resetting it.
    paint = 3 - paint;
    PaintArea(s, 160, 100, paint, 15);
    benchmark::DoNotOptimize(s.pages[0].data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PaintAreaFullScreen);

void BM_DrawCircleRadius99(benchmark::State& state) {
  Screen s;
  int colour = 0;
  for (auto _ : state) {
    DrawCircle(s, 160, 100, 99, ++colour & 255);
    benchmark::DoNotOptimize(s.pages[0].data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawCircleRadius99);

// A circle far larger than the screen: the work is bounded by the viewport, not the radius.
void BM_DrawCircleHugeRadius(benchmark::State& state) {
  Screen s;
  int colour = 0;
  for (auto _ : state) {
    DrawCircle(s, 160, 100, 1e6, ++colour & 255);
    benchmark::DoNotOptimize(s.pages[0].data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawCircleHugeRadius);

}  // namespace
}  // namespace tw
