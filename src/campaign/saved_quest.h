// The saved quest "game.vq!": written in port, read by "Continue old quest".
#pragma once

namespace tw {

struct Game;

// Replaces the saved quest with the current one, whole or not at all; false when it could not
// be written (the old file is then untouched).
bool SaveQuest(Game& g);

// Takes cash, score, stocks, damage, sector, marker and the unpaid ships from the saved quest.
// A damaged or unreadable file changes none of them: the quest starts from the new-quest values
// after the message "Saved quest is damaged", and the file stays as it is.
void LoadQuest(Game& g);

}  // namespace tw
