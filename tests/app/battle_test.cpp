// A battle played through the screens with the built data files: the periscope turned all the
// way round, each weapon chosen in the arsenal, and a torpedo, a homing device, a mine, an aimed
// warhead and a missile fired at the fleet until its ship sinks and the leg ends.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/flow.h"
#include "app/play_folder_fixture.h"
#include "fake_host.h"
#include "game/game.h"

namespace tw {
namespace {

// Each step waits for its condition, acts, and leaves the pointer's button up 0.1 s later, so
// the script follows the game however long its message boxes and animations take.
struct Step {
  std::string what;
  std::function<bool()> ready;
  std::function<void()> act;
};

class BattleTest : public ::testing::Test {
 protected:
  BattleTest() {
    host.onPass = [this](FakeHost& h) { Drive(h); };
  }

  void Then(std::string what, std::function<bool()> ready, std::function<void()> act) {
    steps_.push_back({std::move(what), std::move(ready), std::move(act)});
  }
  void Press(int x, int y) { host.pointer = PointerSample{2 * x, y, true, false}; }
  void Type(char c) { host.Type(c); }
  // The pointer under a pixel of this colour within [x1, x2]: the loop reads one row above it.
  std::optional<std::pair<int, int>> Control(int colour, int x1, int x2) const {
    for (int y = 0; y < 175; ++y) {
      for (int x = x1; x <= x2; ++x) {
        if (GetPixel(g.screen, x, y) == colour && GetPixel(g.screen, x, y + 1) == colour &&
            GetPixel(g.screen, x + 1, y) == colour) {
          return std::pair{x, y + 1};
        }
      }
    }
    return std::nullopt;
  }
  void PressControl(int colour, int x1, int x2) {
    if (auto p = Control(colour, x1, x2)) {
      host.pointer = PointerSample{2 * p->first, p->second, false, false};
      pendingPress_ = true;  // hover first, press on the next pass
    }
  }
  bool AtSea() const { return g.state.programState == ProgramState::AtSea; }
  bool OnGameScreen() const { return AtSea() && g.state.panel == 0; }
  size_t StepsDone() const { return next_; }
  std::string NextStep() const { return next_ < steps_.size() ? steps_[next_].what : "none"; }

  test::PlayFolder folder_{test::PlayFolder::Files::Built};
  FakeHost host;
  Game g{host, folder_.Data()};

 private:
  void Drive(FakeHost& h) {
    if (h.Millis() > 300000) h.quit = 3;  // a script that cannot go on fails, not hangs
    pilot_.Steer(h, g);
    if (pendingPress_) {
      pendingPress_ = false;
      h.pointer.left = true;
      releaseAt_ = h.Millis() + 100;
      return;
    }
    if (releaseAt_ != 0) {
      if (h.Millis() < releaseAt_) return;
      h.pointer.left = false;
      releaseAt_ = 0;
      quietUntil_ = h.Millis() + 100;
    }
    if (h.Millis() < quietUntil_ || next_ >= steps_.size() || !steps_[next_].ready()) return;
    steps_[next_++].act();
    if (h.pointer.left) releaseAt_ = h.Millis() + 100;
    quietUntil_ = h.Millis() + 100;
  }

  test::Pilot pilot_;  // the briefing and the voyage
  std::vector<Step> steps_;
  size_t next_ = 0;
  bool pendingPress_ = false;
  uint64_t releaseAt_ = 0;
  uint64_t quietUntil_ = 0;
};

TEST_F(BattleTest, EveryWeaponFiredUntilTheShipSinksAndTheLegEnds) {
  GameState& s = g.state;
  auto always = [] { return true; };
  Then(
      "credits", [&] { return s.programState == ProgramState::Intro && host.Millis() > 5300; },
      [&] { Type('\r'); });
  // Invulnerable, so that the hunted submarine lives to see its weapons arrive.
  Then(
      "invulnerable", [&] { return s.programState == ProgramState::TitleMenu; },
      [&] {
        host.keys.push_back(KeyPress{0, 47, kShiftAlt});
      });
  Then(
      "begin", [&] { return s.invulnerable == 1; }, [&] { Press(150, 125); });
  float ships = 0;
  Then(
      "at sea", [&] { return OnGameScreen(); }, [&] { ships = s.shipCount; });

  // The periscope, turned left eight times: all the way round.
  std::vector<float> looks;
  Then(
      "open periscope", [&] { return OnGameScreen(); }, [&] { Press(150, 60); });
  for (int i = 0; i < 8; ++i) {
    Then(
        "turn", [&] { return s.panel == 4; },
        [&] {
          looks.push_back(s.lookDir);
          Press(27, 182);
        });
  }
  float lookAfter = 0;
  Then(
      "leave periscope", [&] { return s.panel == 4; },
      [&] {
        lookAfter = s.lookDir;
        Type('\x1b');
      });

  // The arsenal: each weapon chosen in its quadrant.
  std::vector<std::string> chosen;
  Then(
      "arsenal", [&] { return OnGameScreen(); }, [&] { PressControl(186, 0, 319); });
  const int quadrants[5][2] = {{100, 30}, {100, 100}, {100, 170}, {230, 60}, {230, 170}};
  for (const auto& q : quadrants) {
    // Opened from the control room the arsenal keeps panel 0: the steps follow it by time.
    Then("choose", always, [&, q] { Press(q[0], q[1]); });
    Then("chosen", always, [&] { chosen.push_back(s.weaponName); });
  }
  Then("leave arsenal", always, [&] { Type('\x1b'); });

  // Fire each weapon from the Attack System, choosing it through the weapon line.
  auto fire = [&](const char* weapon, int qx, int qy) {
    Then(
        std::string("attack for ") + weapon, [&] { return OnGameScreen(); },
        [&] { PressControl(247, 168, 287); });
    Then(
        "weapon line", [&] { return s.panel == 2 && s.chartShown == 1; }, [&] { Press(150, 180); });
    Then(
        "pick", [&] { return s.panel == 5; }, [&, qx, qy] { Press(qx, qy); });
    Then(
        "back to chart", [&] { return s.panel == 5; }, [&] { Type('\x1b'); });
    Then(
        std::string("fire ") + weapon, [&] { return s.panel == 2 && s.chartShown == 1; },
        [&] { Press(50, 192); });
  };
  fire("Torpedo", 100, 170);
  fire("Homing", 230, 170);
  fire("Mine", 100, 100);
  fire("Warhead", 100, 30);
  Then(
      "launch the warhead", [&] { return s.panel == 2; }, [&] { Press(160, 100); });
  fire("Missile", 230, 60);
  float sunkAtEnd = 0;
  // The sinking ends the leg, and the next leg's fleet is afloat on a new game screen.
  Then(
      "the next leg", [&] { return s.sunkCount >= 1 && OnGameScreen() && s.shipStatus[1] == 0; },
      [&] { sunkAtEnd = s.sunkCount; });
  Then(
      "quit", [&] { return OnGameScreen(); }, [&] { Type('\x1b'); });
  Then("yes", always, [&] { Type('y'); });

  EXPECT_EQ(RunGame(g, RunOptions{7u}), 0) << "stuck before: " << NextStep();
  EXPECT_EQ(ships, 1) << "this seed's fleet is one ship";
  ASSERT_EQ(looks.size(), 8u);
  EXPECT_EQ(lookAfter, looks[0]) << "eight turns go all the way round";
  EXPECT_EQ(chosen, (std::vector<std::string>{"Warhead", "Mine", "Torpedo", "Missile", "Homing"}));
  EXPECT_EQ(s.torpedoes, 998);
  EXPECT_EQ(s.homingDevices, 9);
  EXPECT_EQ(s.mines, 19);
  EXPECT_EQ(s.warheads, 9);
  EXPECT_EQ(s.missiles, 1);
  EXPECT_EQ(sunkAtEnd, 1) << "the fleet's one ship sunk";
}

}  // namespace
}  // namespace tw
