#include "sea/game_screen.h"

namespace tw {

// The fades and the control room arrive with the battle.
void FadeColor(Game&, float, float, float) {}

void DrawGameScreen(Game&) {}

void SetRampPalette(Game&) {}

}  // namespace tw
