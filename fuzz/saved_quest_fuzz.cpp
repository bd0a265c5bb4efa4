// The saved quest "game.vq!": whatever values within the ranges a game reaches it holds, it
// writes a file it reads back (the input's first bytes as the saved variables, brought into the
// ranges); the decoder on any bytes, taking only values within them; and a quest it takes,
// loaded into a game by LoadQuest, is saved again in a form it takes.
// (LoadQuest's own check, the size bound, lies far beyond the inputs; a damaged file only
// brings the new quest and a message, which the tests cover, so only quests are loaded here.)
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "assets/saved_quest_format.h"
#include "base/file_bytes.h"
#include "campaign/saved_quest.h"
#include "fuzz_support.h"

namespace {

// Any real brought into a field's range: a NaN to its least, a fraction of a whole field down.
float WithinRange(float value, const tw::SavedQuestRange& range) {
  if (!(value >= range.least)) return range.least;
  if (value > range.most) return range.most;
  return range.whole ? std::floor(value) : value;
}

// The variables of a quest as the input's first bytes give them, brought into the ranges (the
// count of unpaid ships is written as one that reads back, as the tests show: here it is 0).
void CheckWrittenQuestReadsBack(std::span<const uint8_t> bytes) {
  using namespace tw;
  if (bytes.size() < 4 * kSavedQuestFixedCount) return;
  SavedQuest quest;
  for (size_t i = 0; i + 1 < quest.fixed.size(); ++i) {
    quest.fixed[i] = WithinRange(LoadSingle(bytes, 4 * i), SavedQuestFixedField(i).range);
  }
  const std::optional<SavedQuest> read = DecodeSavedQuest(EncodeSavedQuest(quest));
  fuzz::Require(read.has_value(), "a quest the game writes reads back");
}

// Each of the 13 numbers a decoded quest holds lies within its field's range.
bool AllWithinRanges(const tw::SavedQuest& quest) {
  for (size_t i = 0; i < quest.fixed.size(); ++i) {
    if (!tw::IsWithin(quest.fixed[i], tw::SavedQuestFixedField(i).range)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tw;
  const std::span<const uint8_t> bytes(data, size);
  CheckWrittenQuestReadsBack(bytes);
  const std::optional<SavedQuest> quest = DecodeSavedQuest(bytes);
  if (!quest) return 0;
  fuzz::Require(AllWithinRanges(*quest), "a quest taken holds only values a game can write");
  Game& g = fuzz::FuzzGame::Fresh();
  fuzz::Folder().Write(kSavedQuestFileName, bytes);
  LoadQuest(g);
  fuzz::Require(g.state.sunkCount == quest->fixed.back(), "LoadQuest takes the quest");
  // The port saves what was loaded; "Continue old quest" must take it again.
  const std::optional<SavedQuest> again = DecodeSavedQuest(EncodeSavedQuest(SavedQuestOf(g.state)));
  fuzz::Require(again.has_value(), "a quest the game took saves in a form it takes again");
  fuzz::Require(again->sunkList.size() == quest->sunkList.size(),
                "the saved quest keeps its unpaid ships");
  return 0;
}
