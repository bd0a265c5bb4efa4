// The world map "map.bmp": its layout from the headers, and the map drawn from the file through
// the windows the game uses (the whole map, a sector of the voyage) or any window at all.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "assets/map_file.h"
#include "assets/pictures.h"
#include "fuzz_support.h"

namespace {

struct Window {
  float x1, y1, x2, y2;
};

// The window and viewport come from the end of the input, the file is what is left.
Window ChooseWindow(FuzzedDataProvider& in, tw::Screen& s) {
  switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
      return {0, 0, 319, 199};
    case 1: {
      const auto col = static_cast<float>(in.ConsumeIntegralInRange<int>(1, 4));
      const auto row = static_cast<float>(in.ConsumeIntegralInRange<int>(1, 4));
      return {80 * col - 80, 50 * row - 50, 80 * col, 50 * row};
    }
    case 2:
      tw::SetView(s, in.ConsumeIntegralInRange<int>(0, 319), in.ConsumeIntegralInRange<int>(0, 199),
                  in.ConsumeIntegralInRange<int>(0, 319), in.ConsumeIntegralInRange<int>(0, 199));
      [[fallthrough]];
    default:
      return {tw::fuzz::AnyFloat(in), tw::fuzz::AnyFloat(in), tw::fuzz::AnyFloat(in),
              tw::fuzz::AnyFloat(in)};
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tw;
  FuzzedDataProvider in(data, size);
  Game& g = fuzz::FuzzGame::Fresh();
  const Window w = ChooseWindow(in, g.screen);
  const std::vector<uint8_t> file = in.ConsumeRemainingBytes<uint8_t>();
  if (const std::optional<MapLayout> layout = MapLayoutOf(file)) {
    fuzz::Require(layout->rowBytes > 0 && layout->dataStart >= kMapHeadersBytes,
                  "a map layout has rows of some bytes after the headers");
  }
  // A flat window is refused by SetWindow for every caller; the game never asks for one.
  if (w.x1 == w.x2 || w.y1 == w.y2) return 0;
  fuzz::Folder().Write(kMapFileName, file);
  DrawMapBitmap(g, w.x1, w.y1, w.x2, w.y2);
  return 0;
}
