// The navigation chart screen of the three chart panels, with its target pick.
#pragma once

namespace tw {

struct Game;

// Runs the chart screen of panel 1 (Engine Controls), 2 (Attack System) or 3 (Navigations).
void ChartScreen(Game& g, float panel);

}  // namespace tw
