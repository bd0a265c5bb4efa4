// The periscope's sea view with the sonar scope.
#pragma once

namespace tw {

struct Game;

void DrawSeaView(Game& g);

}  // namespace tw
