#include "tick/tick.h"

namespace tw {

// The world's motion arrives with the battle.
void SimulationTick(Game&) {}

}  // namespace tw
