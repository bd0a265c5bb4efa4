// The control room's game screen, and the palette of the help pages.
#pragma once

namespace tw {

struct Game;

// Clears the screen and draws the control room; leaves the pointer hidden.
void DrawGameScreen(Game& g);

// Loads palette entries 1..252 with the four colour ramps of the help pages.
void SetRampPalette(Game& g);

}  // namespace tw
