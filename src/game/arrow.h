// The eight-way direction arrow of the dials and read-outs.
#pragma once

namespace tw {

struct Game;

// Clears the 13 x 13 square around (x, y) and draws the arrow of direction code dir in colour
// 31; a code outside 1..8 leaves the square blank.
void DrawArrow(Game& g, float x, float y, float dir);

}  // namespace tw
