#include "campaign/briefing.h"

namespace tw {

// The briefing screens arrive with the campaign.
void PlayBriefing(Game&) {}

}  // namespace tw
