// The side-on drawings of the four enemy ship types seen through the periscope.
#pragma once

namespace tw {

struct Game;

// Draws the figure of ship type 1..4 (Destroyer, Aircraft Carrier, Heavy Cruiser, Tanker)
// anchored at (x, y) in the current view and world window; any other type draws nothing.
// Lines and fill borders use `border`, the Tanker's hull is painted with `paint` (both
// rounded to whole colour numbers first).
void DrawShip(Game& g, float x, float y, float type, float paint, float border);

}  // namespace tw
