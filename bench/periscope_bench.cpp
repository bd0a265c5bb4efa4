// The cost of one redraw of the periscope's sea view, as the tick makes it every second: five
// ships in the look sector at different ranges, each drawn and painted in the scene.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <optional>

#include "game/game.h"
#include "game/sea_view.h"
#include "host/host.h"
#include "input/mouse.h"
#include "still_host.h"

namespace tw {
namespace {

// Looking south at the whole fleet, 1.5 to 2.7 km away, all four types.
void PrepareFleetAstern(Game& g) {
  GameState& s = g.state;
  MouseInit(g);
  s.subX = 750;
  s.subY = 400;
  s.lookDir = 2;
  s.panel = 4;
  s.shipCount = 5;
  const float ships[5][3] = {
      // x, y, type: dots (167, 190), (168, 186), (170, 192), (172, 188), (173, 191)
      {675, 627, 1}, {705, 539, 2}, {765, 671, 3}, {825, 583, 4}, {855, 649, 1},
  };
  for (size_t i = 0; i < 5; ++i) {
    s.shipX[i + 1] = ships[i][0];
    s.shipY[i + 1] = ships[i][1];
    s.shipType[i + 1] = ships[i][2];
  }
}

void BM_DrawSeaView(benchmark::State& state) {
  StillHost host;
  Game g{host};
  PrepareFleetAstern(g);
  for (auto _ : state) {
    DrawSeaView(g);
    benchmark::DoNotOptimize(g.screen.pages[0].data());
  }
}
BENCHMARK(BM_DrawSeaView)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tw
