// The submarine's statistics screen.
#pragma once

namespace tw {

struct Game;

// Shows the statistics until Escape, or until the submarine is lost (voyageEnd becomes 2).
void StatisticsScreen(Game& g);

// Draws the statistics screen: the figures over a magnified piece of the map.
void DrawStatistics(Game& g);

}  // namespace tw
