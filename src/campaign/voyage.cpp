#include "campaign/voyage.h"

namespace tw {

// The world-map voyage arrives with the campaign; until then every leg meets its fleet at once.
void SeaVoyage(Game&) {}

}  // namespace tw
