// The cost of one redraw of the periscope's sea view, as the tick makes it every second: five
// ships in the look sector at different ranges, each drawn and painted in the scene.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <optional>

#include "host/host.h"
#include "input/mouse.h"
#include "sea/periscope.h"
#include "state/game.h"

namespace tw {
namespace {

// A host that never moves: the view waits for nothing.
class StillHost final : public Host {
 public:
  void AttachScreen(const Screen*) override {}
  void Pass() override { ++millis_; }
  uint64_t Millis() const override { return millis_; }
  double TimeOfDay() const override { return 3600.0 + static_cast<double>(millis_) / 1000.0; }
  bool HasPointer() const override { return true; }
  PointerSample Pointer() const override { return {}; }
  void WarpPointer(int, int) override {}
  void ShowPointer(bool) override {}
  std::optional<KeyPress> NextKey() override { return std::nullopt; }
  std::optional<int> QuitRequested() const override { return std::nullopt; }

 private:
  uint64_t millis_ = 0;
};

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
