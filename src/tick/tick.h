// The once-per-second simulation tick: the only place where the world moves.
#pragma once

namespace tw {

struct Game;

void SimulationTick(Game& g);

}  // namespace tw
