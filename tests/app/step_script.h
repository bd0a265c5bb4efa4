// For tests that play the game through its screens: a script of steps that each wait for the
// game to be ready for them, and the steps of the opening and of the first leg's battle, which
// the battle test and the quest test both play.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "fake_host.h"
#include "game/game.h"

namespace tw::test {

// Steps that each wait for their condition and act, one a pass. A press made by a step is
// released 0.1 s later and the next step waits 0.1 s more, so the script follows the game
// however long its message boxes and animations take. Call Pass on every pass of the host.
class StepScript {
 public:
  StepScript(FakeHost& host, const Game& g) : host_(host), g_(g) {}
  StepScript(const StepScript&) = delete;
  StepScript& operator=(const StepScript&) = delete;

  void Then(std::string what, std::function<bool()> ready, std::function<void()> act) {
    steps_.push_back({std::move(what), std::move(ready), std::move(act)});
  }
  // The pointer pressed at a screen pixel; the driver counts two units a pixel.
  void Press(int x, int y) { host_.pointer = PointerSample{2 * x, y, true, false}; }
  void Type(char c) { host_.Type(c); }
  // The pointer over the first control of this colour within [x1, x2] (where the loop, which
  // reads one row above the pointer, sees it), pressed on the next pass.
  void PressControl(int colour, int x1, int x2) {
    for (int y = 0; y < 175; ++y) {
      for (int x = x1; x <= x2; ++x) {
        if (GetPixel(g_.screen, x, y) == colour && GetPixel(g_.screen, x, y + 1) == colour &&
            GetPixel(g_.screen, x + 1, y) == colour) {
          host_.pointer = PointerSample{2 * x, y + 1, false, false};
          pendingPress_ = true;  // hover first, press on the next pass
          return;
        }
      }
    }
  }
  std::string NextStep() const { return next_ < steps_.size() ? steps_[next_].what : "none"; }

  void Pass() {
    if (pendingPress_) {
      pendingPress_ = false;
      host_.pointer.left = true;
      releaseAt_ = host_.Millis() + 100;
      return;
    }
    if (releaseAt_ != 0) {
      if (host_.Millis() < releaseAt_) return;
      host_.pointer.left = false;
      releaseAt_ = 0;
      quietUntil_ = host_.Millis() + 100;
    }
    if (host_.Millis() < quietUntil_ || next_ >= steps_.size() || !steps_[next_].ready()) return;
    steps_[next_++].act();
    if (host_.pointer.left) releaseAt_ = host_.Millis() + 100;
    quietUntil_ = host_.Millis() + 100;
  }

 private:
  struct Step {
    std::string what;
    std::function<bool()> ready;
    std::function<void()> act;
  };

  FakeHost& host_;
  const Game& g_;
  std::vector<Step> steps_;
  std::size_t next_ = 0;
  bool pendingPress_ = false;
  uint64_t releaseAt_ = 0;
  uint64_t quietUntil_ = 0;
};

// Enter once the credits have played.
inline void PassTheCredits(StepScript& script, const FakeHost& host, const GameState& s) {
  script.Then(
      "credits",
      [&host, &s] { return s.programState == ProgramState::Intro && host.Millis() > 5300; },
      [&script] { script.Type('\r'); });
}

// From the credits to "Begin new quest", made invulnerable first (Alt-V on the title screen),
// so that the hunted submarine lives to see its weapons arrive.
inline void BeginAnInvulnerableQuest(StepScript& script, FakeHost& host, const GameState& s) {
  PassTheCredits(script, host, s);
  script.Then(
      "invulnerable", [&s] { return s.programState == ProgramState::TitleMenu; },
      [&host] {
        host.keys.push_back(KeyPress{0, 47, kShiftAlt});
      });
  script.Then(
      "begin new quest", [&s] { return s.invulnerable == 1; },
      [&script] { script.Press(150, 125); });
}

// What the battle's steps saw on the way.
struct BattleLog {
  float ships = 0;                  // in the fleet met
  std::vector<float> looks;         // the periscope's direction before each of its turns
  float lookAfter = 0;              // and after the last
  std::vector<std::string> chosen;  // the weapon after each choice in the arsenal
};

// The battle of the first leg, from its game screen: the periscope turned left eight times (all
// the way round), each weapon chosen in the arsenal, and each fired from the Attack System,
// chosen through the weapon line, until the fleet's ship sinks.
inline void FightTheFirstBattle(StepScript& script, const GameState& s, BattleLog& log) {
  auto always = [] { return true; };
  auto onGameScreen = [&s] { return s.programState == ProgramState::AtSea && s.panel == 0; };
  script.Then("at sea", onGameScreen, [&s, &log] { log.ships = s.shipCount; });

  script.Then("open periscope", onGameScreen, [&script] { script.Press(150, 60); });
  for (int i = 0; i < 8; ++i) {
    script.Then(
        "turn", [&s] { return s.panel == 4; },
        [&script, &s, &log] {
          log.looks.push_back(s.lookDir);
          script.Press(27, 182);
        });
  }
  script.Then(
      "leave periscope", [&s] { return s.panel == 4; },
      [&script, &s, &log] {
        log.lookAfter = s.lookDir;
        script.Type('\x1b');
      });

  script.Then("arsenal", onGameScreen, [&script] { script.PressControl(186, 0, 319); });
  const int quadrants[5][2] = {{100, 30}, {100, 100}, {100, 170}, {230, 60}, {230, 170}};
  for (const auto& q : quadrants) {
    // Opened from the control room the arsenal keeps panel 0: the steps follow it by time.
    script.Then("choose", always, [&script, q] { script.Press(q[0], q[1]); });
    script.Then("chosen", always, [&s, &log] { log.chosen.push_back(s.weaponName); });
  }
  script.Then("leave arsenal", always, [&script] { script.Type('\x1b'); });

  auto fire = [&](const char* weapon, int qx, int qy) {
    script.Then(std::string("attack for ") + weapon, onGameScreen,
                [&script] { script.PressControl(247, 168, 287); });
    script.Then(
        "weapon line", [&s] { return s.panel == 2 && s.chartShown == 1; },
        [&script] { script.Press(150, 180); });
    script.Then(
        "pick", [&s] { return s.panel == 5; }, [&script, qx, qy] { script.Press(qx, qy); });
    script.Then(
        "back to chart", [&s] { return s.panel == 5; }, [&script] { script.Type('\x1b'); });
    script.Then(
        std::string("fire ") + weapon, [&s] { return s.panel == 2 && s.chartShown == 1; },
        [&script] { script.Press(50, 192); });
  };
  fire("Torpedo", 100, 170);
  fire("Homing", 230, 170);
  fire("Mine", 100, 100);
  fire("Warhead", 100, 30);
  script.Then(
      "launch the warhead", [&s] { return s.panel == 2; }, [&script] { script.Press(160, 100); });
  fire("Missile", 230, 60);
}

}  // namespace tw::test
