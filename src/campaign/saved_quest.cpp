#include "campaign/saved_quest.h"

namespace tw {

// Reading the saved quest arrives with saving it in port.
void LoadQuest(Game&) {}

}  // namespace tw
