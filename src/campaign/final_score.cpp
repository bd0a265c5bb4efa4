#include "campaign/final_score.h"

namespace tw {

// The final-score screens arrive with the campaign.
void ShowFinalScore(Game&) {}

}  // namespace tw
