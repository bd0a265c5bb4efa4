// The navigation chart's picture and world frame, which the chart screens, the clock tick and
// the fleet's set-up all use.
#pragma once

namespace tw {

struct Game;

// With clear = 1 repaints the empty chart and its frame; always re-anchors the world frame.
void DrawChart(Game& g, float clear);

// Shifts every position so that the submarine stands at (750, 400).
void RecentreWorld(Game& g);

// shipRange(i) = 10 x trunc(distance from the submarine), in metres.
void ComputeRange(Game& g, float i);

}  // namespace tw
