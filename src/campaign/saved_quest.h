// The saved quest "game.vq!".
#pragma once

namespace tw {

struct Game;

void LoadQuest(Game& g);

}  // namespace tw
