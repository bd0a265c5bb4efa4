// The periscope screen.
#pragma once

namespace tw {

struct Game;

void PeriscopeScreen(Game& g);

}  // namespace tw
