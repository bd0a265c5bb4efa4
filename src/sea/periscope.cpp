#include "sea/periscope.h"

namespace tw {

// The periscope arrives with the ship drawings.
void PeriscopeScreen(Game&) {}

void DrawSeaView(Game&) {}

}  // namespace tw
