// Every clickable box of every screen: one routine and its table of button codes.
#pragma once

namespace tw {

struct Game;

// Acts on `code` when the pointer is strictly inside (x1, y1)-(x2, y2) and `code` is not the
// current panelChoice.
void HandleButton(Game& g, float x1, float y1, float x2, float y2, float code);

}  // namespace tw
