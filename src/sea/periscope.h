// The periscope screen and its sea view with the sonar scope.
#pragma once

namespace tw {

struct Game;

void PeriscopeScreen(Game& g);
void DrawSeaView(Game& g);

}  // namespace tw
