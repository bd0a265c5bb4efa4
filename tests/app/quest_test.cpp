// A whole quest played from the title menu with the built data files, in two runs of the game
// in one play folder, as a player continues a quest: the briefing, the voyage, a battle won,
// the voyage to a port and its call (earnings, a purchase, a save), the quit; then "Continue
// old quest" with what was saved, the voyage to the objective and the final score. The marker
// is steered by a search over the sector views; fleets met on the way are left with "!".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/flow.h"
#include "app/play_folder_fixture.h"
#include "app/step_script.h"
#include "assets/saved_quest_format.h"
#include "campaign/voyage_chart.h"
#include "campaign/voyage_navigator.h"
#include "fake_host.h"
#include "game/game.h"
#include "state/state_json.h"

namespace tw {
namespace {

using test::Marker;
using test::Navigator;

// One run of the program: steps that each wait for their condition, and a voyage steered to a
// goal while one is set, leaving every fleet met on the way with "!".
class PlayRun {
 public:
  PlayRun(const test::PlayFolder& folder, Navigator& navigator)
      : navigator_(navigator), g(host, folder.Data()) {
    host.onPass = [this](FakeHost& h) { Drive(h); };
  }
  void Then(std::string what, std::function<bool()> ready, std::function<void()> act) {
    script.Then(std::move(what), std::move(ready), std::move(act));
  }
  void Press(int x, int y) { script.Press(x, y); }
  void Key(int code) { host.keys.push_back(KeyPress{0, static_cast<uint8_t>(code), 0}); }
  bool KeysEmpty() const { return host.keys.empty() && g.events.keys.empty(); }
  std::string NextStep() const { return script.NextStep(); }

  std::optional<Navigator::Goal> sailTo;  // steered while set; cleared on arrival
  bool pilot = false;                     // the fixture's pilot, for the first leg
  bool leaveFleets = false;
  test::Pilot thePilot;
  FakeHost host;

 private:
  Navigator& navigator_;

 public:
  Game g;
  test::StepScript script{host, g};

 private:
  void Drive(FakeHost& h) {
    if (h.Millis() > 1200000) h.quit = 3;  // a script that cannot go on fails, not hangs
    GameState& s = g.state;
    if (pilot) thePilot.Steer(h, g);
    if (sailTo && s.programState == ProgramState::LegSetUp && KeysEmpty()) {
      const Marker m{static_cast<int>(s.mapCol), static_cast<int>(s.mapRow),
                     static_cast<int>(s.markerX), static_cast<int>(s.markerY)};
      // The step's own pause may swallow a key: the call is made once the marker stands on
      // the step that looks at the port, before its turn-back.
      if (arriving_ && m.column == arriving_->column && m.row == arriving_->row &&
          m.x == arriving_->x && m.y == arriving_->y) {
        sailTo.reset();
        arriving_.reset();
        return;
      }
      const int key = navigator_.NextKey(m, *sailTo);
      if (key == 0) {
        h.quit = 4;
        return;
      }
      arriving_.reset();
      if (navigator_.Arrives(m)) arriving_ = test::MarkerAt(navigator_.StepOf(m, key).looked);
      Key(key);
      return;
    }
    if (leaveFleets && s.programState == ProgramState::AtSea && KeysEmpty()) h.Type('!');
    script.Pass();
  }

  std::optional<Marker> arriving_;
};

constexpr int kUp = 72;
constexpr int kDown = 80;

// In the port's option list: Up or Down until the option is highlighted, then Enter. A key
// that only ends a screen of the option before (its wait for a key) moves nothing, so the
// arrows are pressed until the highlight follows.
void ChooseInPort(PlayRun& r, float option, const std::string& what) {
  r.Then(
      "to " + what,
      [&r, option] {
        if (!r.KeysEmpty()) return false;
        const float at = r.g.state.portOption;
        if (at == option) return true;
        r.Key(at < option ? kDown : kUp);
        return false;
      },
      [&r] { r.host.Type('\r'); });
}

// Any key until the condition holds: for the waits of the screens an option shows.
void KeysUntil(PlayRun& r, const std::string& what, std::function<bool()> done) {
  r.Then(
      what,
      [&r, done] {
        if (done()) return true;
        if (r.KeysEmpty() && r.host.Millis() % 500 == 0) r.host.Type('a');
        return false;
      },
      [] {});
}

std::vector<uint8_t> SavedBytes(const test::PlayFolder& folder) {
  std::ifstream in(folder.path() / kSavedQuestFileName, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(QuestTest, AQuestFromTheTitleThroughABattleAPortCallAndASaveToTheFinalScore) {
  test::PlayFolder folder{test::PlayFolder::Files::Built};
  Navigator navigator{folder.Data()};
  const std::vector<uint8_t> newQuest = SavedBytes(folder);

  // The first run: a new quest, its briefing and first voyage, a battle won, a port call.
  SavedQuest saved;
  float cashBefore = 0, cashAfterEarnings = 0, minesBefore = 0;
  float sunkInBattle = 0;
  {
    PlayRun r(folder, navigator);
    GameState& s = r.g.state;
    r.pilot = true;
    test::BeginAnInvulnerableQuest(r.script, r.host, s);
    test::BattleLog battle;
    test::FightTheFirstBattle(r.script, s, battle);
    r.Then(
        "battle won", [&] { return s.sunkCount >= 1 && s.programState == ProgramState::LegSetUp; },
        [&] {
          sunkInBattle = s.sunkCount;
          r.pilot = false;
          r.leaveFleets = true;
          r.sailTo = Navigator::Goal::Port;
        });
    r.Then(
        "in port", [&] { return !r.sailTo && s.programState == ProgramState::LegSetUp; },
        [&] {
          cashBefore = s.cash;
          minesBefore = s.mines;
        });
    ChooseInPort(r, 3, "earnings");
    KeysUntil(r, "earnings paid", [&] { return s.cash > cashBefore && s.sunkCount == 0; });
    ChooseInPort(r, 4, "purchase");
    r.Then(
        "purchase screen", [&] { return r.KeysEmpty(); },
        [&] {
          cashAfterEarnings = s.cash;
          r.Press(100, 100);  // the mines
        });
    r.Then(
        "bought", [&] { return s.mines > minesBefore; }, [&] { r.host.Type('\x1b'); });
    ChooseInPort(r, 2, "save");
    KeysUntil(r, "saved", [&, newQuest] { return SavedBytes(folder) != newQuest; });
    SavedQuest atSave;
    r.Then(
        "what was saved", [] { return true; }, [&] { atSave = SavedQuestOf(s); });
    ChooseInPort(r, 0, "leave");
    r.Then(
        "at sea again", [&] { return s.programState == ProgramState::LegSetUp; },
        [&] {
          r.leaveFleets = false;  // the fleet met next is where the player quits
          r.sailTo = Navigator::Goal::Objective;
        });
    r.Then(
        "the next fleet", [&] { return s.programState == ProgramState::AtSea && s.panel == 0; },
        [&] { r.host.Type('\x1b'); });
    r.Then(
        "quit", [] { return true; }, [&] { r.host.Type('y'); });

    EXPECT_EQ(RunGame(r.g, RunOptions{7u}), 0) << "stuck before: " << r.NextStep();
    ASSERT_EQ(r.NextStep(), "none") << StateJson(s);
    EXPECT_GE(sunkInBattle, 1);
    EXPECT_GT(cashAfterEarnings, cashBefore);
    EXPECT_LT(s.cash, cashAfterEarnings) << "the mines are paid for";
    const std::optional<SavedQuest> file = DecodeSavedQuest(SavedBytes(folder));
    ASSERT_TRUE(file);
    saved = *file;
    EXPECT_EQ(saved.fixed, atSave.fixed);
    EXPECT_EQ(saved.sunkList, atSave.sunkList);
  }

  // The second run: "Continue old quest" from the same folder, then to the objective.
  {
    PlayRun r(folder, navigator);
    GameState& s = r.g.state;
    std::string continued;
    test::PassTheCredits(r.script, r.host, s);
    r.Then(
        "continue old quest", [&] { return s.programState == ProgramState::TitleMenu; },
        [&] { r.Press(150, 150); });
    r.Then(
        "loaded", [&] { return s.programState == ProgramState::LegSetUp; },
        [&] {
          continued = StateJson(s);
          EXPECT_EQ(SavedQuestOf(s).fixed, saved.fixed) << continued;
          EXPECT_EQ(SavedQuestOf(s).sunkList, saved.sunkList) << continued;
          r.leaveFleets = true;
          r.sailTo = Navigator::Goal::Objective;
        });
    KeysUntil(r, "final score", [&] { return s.programState == ProgramState::Exited; });

    EXPECT_EQ(RunGame(r.g, RunOptions{7u}), 0) << "stuck before: " << r.NextStep();
    EXPECT_EQ(s.programState, ProgramState::Exited) << StateJson(s);
  }
}

}  // namespace
}  // namespace tw
