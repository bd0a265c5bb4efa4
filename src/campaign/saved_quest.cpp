#include "campaign/saved_quest.h"

#include <optional>
#include <vector>

#include "assets/saved_quest_format.h"
#include "game/game.h"
#include "game/text_print.h"

namespace tw {

namespace {

// The title picture's palette is on screen when a quest is continued: it makes the messages'
// colour 40 a dark blue, unreadable on the black box, and 14 a bright yellow.
constexpr int kTitleMessageColour = 14;

}  // namespace

bool SaveQuest(Game& g) {
  const std::vector<uint8_t> bytes = EncodeSavedQuest(SavedQuestOf(g.state));
  return g.data.WriteWhole(kSavedQuestFileName, bytes);
}

void LoadQuest(Game& g) {
  // One byte more than a saved quest may hold tells a file too large for one from a cut one.
  const std::optional<std::vector<uint8_t>> bytes =
      g.data.Read(kSavedQuestFileName, kSavedQuestMaxBytes + 1);
  std::optional<SavedQuest> quest;
  if (bytes && bytes->size() <= kSavedQuestMaxBytes) quest = DecodeSavedQuest(*bytes);
  if (!quest) {
    LoadNewQuestDefaults(g.state);
    ShowMessage(g, "Saved quest is damaged", kTitleMessageColour);
    return;
  }
  ApplySavedQuest(*quest, g.state);
}

}  // namespace tw
