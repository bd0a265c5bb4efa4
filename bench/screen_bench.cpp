// The screen's bulk operations against the cost of clearing 64000 bytes with memset.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "display/screen.h"
#include "host/convert.h"

namespace tw {
namespace {

// Each benchmark rewrites all 64000 pixels per iteration, so its time compares directly with the
// plain memset. The changing fill value and the clobber after each write keep the stores from
// being optimised away.
void BM_Memset64000(benchmark::State& state) {
  std::vector<uint8_t> bytes(64000);
  int c = 0;
  for (auto _ : state) {
    std::memset(bytes.data(), ++c & 255, bytes.size());
    benchmark::DoNotOptimize(bytes.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Memset64000);

void BM_FillBoxFullScreen(benchmark::State& state) {
  Screen s;
  int c = 0;
  for (auto _ : state) {
    // The corners are inclusive: 320 columns by 200 rows make the 64000 bytes.
    FillBox(s, 0, 0, 319, 199, ++c & 255);
    benchmark::DoNotOptimize(s.pages[0].data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FillBoxFullScreen);

void BM_ConvertToRgb(benchmark::State& state) {
  Screen s;
  // The cast wraps at 256, so pixel 37 gets 259 - 256 = 3; any 256 pixels in a row hold every
  // value once.
  for (int i = 0; i < 64000; ++i) s.pages[0][static_cast<size_t>(i)] = static_cast<uint8_t>(i * 7);
  std::vector<uint8_t> scratch;
  std::vector<uint32_t> rgb(64000);
  for (auto _ : state) {
    ConvertToRgb(PresentedPicture(s, scratch), rgb.data());
    benchmark::DoNotOptimize(rgb.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ConvertToRgb);

}  // namespace
}  // namespace tw
