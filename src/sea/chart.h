// The navigation chart of the three chart panels, the world frame and ranges.
#pragma once

namespace tw {

struct Game;

// Runs the chart screen of panel 1 (Engine Controls), 2 (Attack System) or 3 (Navigations).
void ChartScreen(Game& g, float panel);
// With clear = 1 repaints the empty chart and its frame; always re-anchors the world frame.
void DrawChart(Game& g, float clear);
// Shifts every position so that the submarine stands at (750, 400).
void RecentreWorld(Game& g);
// shipRange(i) = 10 x trunc(distance from the submarine), in metres.
void ComputeRange(Game& g, float i);

}  // namespace tw
