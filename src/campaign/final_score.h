// The final score at the end of a quest.
#pragma once

#include <cstdint>

namespace tw {

struct Game;

// The three scenes in turn; returns after a key at the end, in mode 13.
void ShowFinalScore(Game& g);

// Scene 1: the score and the cash made over a seascape, and a crewman wading across it.
void ShowScoreScene(Game& g);
// Scene 2: the emblem spinning and growing on the pages of mode 7.
void ShowEmblemScene(Game& g);
// Scene 3: the zoom into the map on the target, and the bursts over it; waits for a key.
void ShowTargetScene(Game& g);

// The emblem's turn after `angle`: a quarter turn more, and 0 again after 270.
int16_t NextEmblemAngle(int16_t angle);

}  // namespace tw
