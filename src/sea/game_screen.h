// The control room's game screen and the palette fades.
#pragma once

namespace tw {

struct Game;

// Writes palette entry `colour` steps + 1 times, moving its levels toward `level` (0 or 127).
void FadeColor(Game& g, float colour, float steps, float level);

// Clears the screen and draws the control room; leaves the pointer hidden.
void DrawGameScreen(Game& g);

// Loads palette entries 1..252 with the four colour ramps of the help pages.
void SetRampPalette(Game& g);

}  // namespace tw
