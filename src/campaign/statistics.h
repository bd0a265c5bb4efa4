// The submarine's statistics screen.
#pragma once

namespace tw {

struct Game;

void StatisticsScreen(Game& g);

}  // namespace tw
