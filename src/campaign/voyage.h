// The voyage on the world map between legs, with its port calls.
#pragma once

namespace tw {

struct Game;

void SeaVoyage(Game& g);

}  // namespace tw
