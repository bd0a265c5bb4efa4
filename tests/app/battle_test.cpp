// A battle played through the screens with the built data files: the periscope turned all the
// way round, each weapon chosen in the arsenal, and a torpedo, a homing device, a mine, an aimed
// warhead and a missile fired at the fleet until its ship sinks and the leg ends.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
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

// A missile and a homing device still in flight when "!" ends the leg end with it: however long
// the next battle lasts, its fleet is neither hit nor locked, and nothing was fired there.
TEST_F(BattleTest, WeaponsInFlightWhenTheLegEndsDoNotActInTheNextBattle) {
  GameState& s = g.state;
  test::BeginAnInvulnerableQuest(script, host, s);
  auto onGameScreen = [this] { return OnGameScreen(); };
  auto fire = [&](const char* weapon, int qx, int qy) {
    script.Then(std::string("attack for ") + weapon, onGameScreen,
                [this] { script.PressControl(247, 168, 287); });
    script.Then(
        "weapon line", [&s] { return s.panel == 2 && s.chartShown == 1; },
        [this] { script.Press(150, 180); });
    script.Then(
        "pick", [&s] { return s.panel == 5; }, [this, qx, qy] { script.Press(qx, qy); });
    script.Then(
        "back to chart", [&s] { return s.panel == 5; }, [this] { script.Type('\x1b'); });
    script.Then(
        std::string("fire ") + weapon, [&s] { return s.panel == 2 && s.chartShown == 1; },
        [this] { script.Press(50, 192); });
  };
  fire("Missile", 230, 60);
  fire("Homing", 230, 170);
  float stocksAtEnd = 0;
  script.Then(
      "end the leg with both in flight",
      [&] { return onGameScreen() && InFlight(s, kMissileFlight) && InFlight(s, kHomingFlight); },
      [&] {
        stocksAtEnd = s.missiles + s.homingDevices;
        script.Type('!');
      });
  script.Then(
      "the voyage", [&s] { return s.programState == ProgramState::LegSetUp; }, [] {});
  uint64_t metAt = 0;
  script.Then("the next battle", onGameScreen, [&] { metAt = host.Millis(); });
  struct Seen {
    float sunk, locked, damaged, missile, homing, stocks;
  } seen{};
  script.Then(
      "forty seconds on", [&] { return metAt != 0 && host.Millis() > metAt + 40000; },
      [&] {
        float damaged = 0;
        for (std::size_t i = 1; i <= static_cast<std::size_t>(s.shipCount); ++i) {
          if (s.shipStatus[i] != 0) ++damaged;
        }
        seen = {s.sunkCount,
                s.lockedShip,
                damaged,
                InFlight(s, kMissileFlight) ? 1.0f : 0.0f,
                InFlight(s, kHomingFlight) ? 1.0f : 0.0f,
                s.missiles + s.homingDevices};
        script.Type('\x1b');
      });
  script.Then(
      "yes", [] { return true; }, [this] { script.Type('y'); });

  EXPECT_EQ(RunGame(g, RunOptions{4u}), 0) << "stuck before: " << script.NextStep();
  EXPECT_EQ(seen.sunk, 0) << "no ship sunk";
  EXPECT_EQ(seen.damaged, 0) << "no ship hit";
  EXPECT_EQ(seen.locked, 0) << "no ship locked";
  EXPECT_EQ(seen.missile, 0);
  EXPECT_EQ(seen.homing, 0);
  EXPECT_EQ(seen.stocks, stocksAtEnd) << "nothing fired in the next battle";
}

}  // namespace
}  // namespace tw
