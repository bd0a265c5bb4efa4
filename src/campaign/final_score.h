// The final score at the end of a quest.
#pragma once

namespace tw {

struct Game;

void ShowFinalScore(Game& g);

}  // namespace tw
