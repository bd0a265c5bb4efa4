// The palette fades: an entry's levels stepped toward black or white.
#include "game/fades.h"

#include <algorithm>

#include "base/rounding.h"
#include "game/game.h"

namespace tw {

void FadeColor(Game& g, float colour, float steps, float level) {
  const int64_t index = RoundHalfEven(colour);
  if (index < 0 || index > 255) return;
  auto& levels = g.state.fadeLevel[static_cast<size_t>(index)];
  // A negative count writes nothing; a huge one is capped where the levels have long settled.
  const int64_t writes = std::min(RoundHalfEven(steps) + 1, int64_t{1000});
  for (int64_t i = 0; i < writes; ++i) {
    const int rgb[] = {static_cast<int>(RoundHalfEven(levels[0])),
                       static_cast<int>(RoundHalfEven(levels[1])),
                       static_cast<int>(RoundHalfEven(levels[2]))};
    WriteDac(g.screen, static_cast<int>(index), rgb);  // each component taken modulo 64
    for (float& k : levels) {
      if (k > level) {
        k -= 1;
      } else if (k < level) {
        k += 1;
      }
    }
  }
}

}  // namespace tw
