// The mission briefing of a new quest.
#pragma once

namespace tw {

struct Game;

void PlayBriefing(Game& g);

}  // namespace tw
