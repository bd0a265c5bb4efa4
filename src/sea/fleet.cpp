#include "sea/fleet.h"

namespace tw {

// The fleet's set-up arrives with the battle.
void SetUpFleet(Game&) {}

}  // namespace tw
