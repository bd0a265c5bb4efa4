// The cost of the torpedo-aiming needle: one spliced macro of a 100-unit shaft and arrow head.
#include <benchmark/benchmark.h>

#include <array>

#include "display/screen.h"

namespace tw {
namespace {

void BM_DrawMacroNeedle100(benchmark::State& state) {
  Screen s;
  std::array<double, 1> angle = {0};
  for (auto _ : state) {
    angle[0] = angle[0] >= 359 ? 0 : angle[0] + 7.3;  // a new, uneven angle every time
    DrawMacro(s, "BM160,100 TA=C15 r100h7bf7g7", angle);
    benchmark::DoNotOptimize(s.pages[0].data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawMacroNeedle100);

}  // namespace
}  // namespace tw
