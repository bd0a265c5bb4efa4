// The cost of one simulation tick in a full battle on the chart screen: five ships, all four
// weapons in flight (far from any ship, so no message box waits), 35 mines.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <optional>

#include "game/chart_view.h"
#include "game/game.h"
#include "host/host.h"
#include "still_host.h"
#include "tick/tick.h"

namespace tw {
namespace {

// The submarine at 15 knots under the chart with the pointer over it; five ships, two of them
// hunting, all due to move; the four weapons far from every ship; every mine slot laid.
void PrepareBattle(Game& g) {
  GameState& s = g.state;
  MouseInit(g);
  s.subX = 750;
  s.subY = 400;
  s.subDepth = 100;
  s.subHeading = 4;
  s.moveEvery = 1;
  s.panel = 1;
  s.chartShown = 1;
  s.mouseY = 100;
  s.targetIdx = 1;
  s.shipTick = 4;  // the fifth tick of the cycle: every ship moves
  s.shipCount = 5;
  const float ships[5][6] = {
      // x, y, type, speed, heading, alert
      {300, 150, 1, 10, 4, 0},  {350, 160, 2, 15, 3, 0}, {1200, 600, 3, 5, 7, 0},
      {1300, 200, 1, 30, 8, 1}, {400, 600, 4, 15, 5, 1},
  };
  for (int i = 0; i < 5; ++i) {
    const auto slot = static_cast<std::size_t>(i + 1);
    s.shipX[slot] = ships[i][0];
    s.shipY[slot] = ships[i][1];
    s.shipType[slot] = ships[i][2];
    s.shipSpeed[slot] = ships[i][3];
    s.shipHeading[slot] = ships[i][4];
    s.shipAlert[slot] = ships[i][5];
  }
  Launch(s, kHomingFlight, 800, 420);
  Launch(s, kMissileFlight, 820, 380);
  Launch(s, kTorpedoFlight, 760, 430);
  s.torpedoDX = 5;
  s.torpedoDY = 5;
  Launch(s, kWarheadFlight, 740, 370);
  s.warheadDX = -5;
  s.warheadDY = 5;
  s.mineCount = 35;
  for (std::size_t k = 1; k <= 35; ++k) {
    LayMineAt(s, k, 700 + 5.0f * static_cast<float>(k % 7), 300 + 5.0f * static_cast<float>(k / 7));
  }
  DrawChart(g, 1);
}

void BM_SimulationTick(benchmark::State& state) {
  StillHost host;
  Game g{host};
  PrepareBattle(g);
  const GameState prepared = g.state;
  const MouseDriverState pointer = g.mouse;
  for (auto _ : state) {
    state.PauseTiming();
    g.state = prepared;
    g.mouse = pointer;
    state.ResumeTiming();
    SimulationTick(g);
    // The state's address, not a float of it: an in-out float operand is miscompiled by some
    // compilers with this library's DoNotOptimize.
    benchmark::DoNotOptimize(&g.state);
    benchmark::ClobberMemory();
  }
  if (host.Millis() != 0) state.SkipWithError("a message box was shown");
  if (g.state.subX != prepared.subX + 5 || g.state.voyageEnd != 0) {
    state.SkipWithError("the tick did not run the battle");
  }
}
BENCHMARK(BM_SimulationTick);

}  // namespace
}  // namespace tw
