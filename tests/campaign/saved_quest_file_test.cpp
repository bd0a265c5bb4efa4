// The saved quest the game is delivered with: the new-quest values in the saved quest's layout.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "base/number_text.h"
#include "state/game_state.h"

namespace tw {
namespace {

TEST(DeliveredSavedQuest, HoldsTheNewQuestValuesLineByLine) {
  std::ifstream in(std::string(TW_DATA_DIR) + "/game.vq!", std::ios::binary);
  ASSERT_TRUE(in.is_open());
  std::ostringstream text;
  text << in.rdbuf();

  GameState s;
  LoadNewQuestDefaults(s);
  std::string line1;
  for (float v : {s.cash, s.score, s.warheads, s.torpedoes, s.homingDevices, s.mines, s.missiles,
                  s.subDamage}) {
    line1 += NumberText(v) + " ";
  }
  std::string line2;
  for (float v : {s.mapRow, s.mapCol, s.markerX, s.markerY, s.sunkCount}) {
    line2 += NumberText(v) + " ";
  }
  EXPECT_EQ(text.str(), line1 + "\r\n" + line2 + "\r\n");
}

}  // namespace
}  // namespace tw
