// A battle played through the screens with the built data files: the periscope turned all the
// way round, each weapon chosen in the arsenal, and a torpedo, a homing device, a mine, an aimed
// warhead and a missile fired at the fleet until its ship sinks and the leg ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/flow.h"
#include "app/play_folder_fixture.h"
#include "app/step_script.h"
#include "fake_host.h"
#include "game/game.h"

namespace tw {
namespace {

class BattleTest : public ::testing::Test {
 protected:
  BattleTest() {
    host.onPass = [this](FakeHost& h) {
      if (h.Millis() > 300000) h.quit = 3;  // a script that cannot go on fails, not hangs
      pilot_.Steer(h, g);
      script.Pass();
    };
  }

  bool OnGameScreen() const {
    return g.state.programState == ProgramState::AtSea && g.state.panel == 0;
  }

  test::PlayFolder folder_{test::PlayFolder::Files::Built};
  FakeHost host;
  Game g{host, folder_.Data()};
  test::StepScript script{host, g};

 private:
  test::Pilot pilot_;  // the briefing and the voyage
};

TEST_F(BattleTest, EveryWeaponFiredUntilTheShipSinksAndTheLegEnds) {
  GameState& s = g.state;
  test::BeginAnInvulnerableQuest(script, host, s);
  test::BattleLog log;
  test::FightTheFirstBattle(script, s, log);
  float sunkAtEnd = 0;
  // The sinking ends the leg, and the next leg's fleet is afloat on a new game screen.
  script.Then(
      "the next leg", [&] { return s.sunkCount >= 1 && OnGameScreen() && s.shipStatus[1] == 0; },
      [&] { sunkAtEnd = s.sunkCount; });
  script.Then(
      "quit", [&] { return OnGameScreen(); }, [&] { script.Type('\x1b'); });
  script.Then(
      "yes", [] { return true; }, [&] { script.Type('y'); });

  EXPECT_EQ(RunGame(g, RunOptions{7u}), 0) << "stuck before: " << script.NextStep();
  EXPECT_EQ(log.ships, 1) << "this seed's fleet is one ship";
  ASSERT_EQ(log.looks.size(), 8u);
  EXPECT_EQ(log.lookAfter, log.looks[0]) << "eight turns go all the way round";
  EXPECT_EQ(log.chosen,
            (std::vector<std::string>{"Warhead", "Mine", "Torpedo", "Missile", "Homing"}));
  EXPECT_EQ(s.torpedoes, 998);
  EXPECT_EQ(s.homingDevices, 9);
  EXPECT_EQ(s.mines, 19);
  EXPECT_EQ(s.warheads, 9);
  EXPECT_EQ(s.missiles, 1);
  EXPECT_EQ(sunkAtEnd, 1) << "the fleet's one ship sunk";
}

}  // namespace
}  // namespace tw
