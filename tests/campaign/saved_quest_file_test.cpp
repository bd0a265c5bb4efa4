// The saved quest the game is delivered with: the new-quest values, written as the game writes
// a saved quest.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "assets/saved_quest_format.h"
#include "state/game_state.h"

namespace tw {
namespace {

TEST(DeliveredSavedQuest, HoldsTheNewQuestValuesAsTheGameWritesThem) {
  std::ifstream in(std::string(TW_DATA_DIR) + "/" + kSavedQuestFileName, std::ios::binary);
  ASSERT_TRUE(in.is_open());
  std::ostringstream text;
  text << in.rdbuf();

  GameState s;
  LoadNewQuestDefaults(s);
  const std::vector<uint8_t> expected = EncodeSavedQuest(SavedQuestOf(s));
  EXPECT_EQ(text.str(), std::string(expected.begin(), expected.end()));
}

}  // namespace
}  // namespace tw
