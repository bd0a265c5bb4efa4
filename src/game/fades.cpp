// The palette fades: an entry's levels stepped toward black or white.
#include "game/fades.h"

#include <algorithm>

#include "base/rounding.h"
#include "game/game.h"

namespace tw {

void FadeColor(Game& g, float colour, float steps, float level) {
  const long index = RoundHalfEven(colour);
  if (index < 0 || index > 255) return;
  auto& levels = g.state.fadeLevel[static_cast<size_t>(index)];
  // A negative count writes nothing; a huge one is capped where the levels have long settled.
  const long writes = std::min(RoundHalfEven(steps) + 1, 1000L);
  for (long i = 0; i < writes; ++i) {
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
