// The enemy fleet of each leg.
#pragma once

namespace tw {

struct Game;

void SetUpFleet(Game& g);

}  // namespace tw
