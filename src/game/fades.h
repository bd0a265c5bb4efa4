// The palette fades.
#pragma once

namespace tw {

struct Game;

// Writes palette entry `colour` steps + 1 times, moving its levels toward `level` (0 or 127).
void FadeColor(Game& g, float colour, float steps, float level);

}  // namespace tw
