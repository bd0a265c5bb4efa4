#include "campaign/statistics.h"

namespace tw {

// The statistics screen arrives with the campaign.
void StatisticsScreen(Game&) {}

}  // namespace tw
