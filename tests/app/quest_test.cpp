// A whole quest played from the title menu with the built data files, in two runs of the game
// in one play folder, as a player continues a quest: the briefing, the voyage, a battle won,
// the voyage to a port and its call (earnings, a purchase, a save), the quit; then "Continue
// old quest" with what was saved, the voyage to the objective and the final score. The marker
// is steered by a search over the sector views; fleets met on the way are left with "!".
#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/flow.h"
#include "app/play_folder_fixture.h"
#include "assets/pictures.h"
#include "assets/saved_quest_format.h"
#include "campaign/ports.h"
#include "campaign/voyage.h"
#include "fake_host.h"
#include "game/game.h"
#include "state/state_json.h"

namespace tw {
namespace {

constexpr int kScreenW = 320;
constexpr int kScreenH = 200;
constexpr int kPortColour = 13;
constexpr int kObjectiveColour = 11;

struct Marker {
  int column, row, x, y;
};

struct ArrowStep {
  int code, dx, dy, lookX, lookY;
};
constexpr std::array<ArrowStep, 4> kArrows = {
    {{72, 0, -2, 0, -10}, {75, -2, 0, -13, 0}, {77, 2, 0, 13, 0}, {80, 0, 2, 0, 10}}};

void ChangeSector(Marker& m) {
  if (m.row < 4 && m.y > 180) m.y = 20, ++m.row;
  if (m.row > 1 && m.y < 20) m.y = 175, --m.row;
  if (m.column > 1 && m.x < 20) m.x = 300, --m.column;
  if (m.column < 4 && m.x > 300) m.x = 29, ++m.column;
}

bool OnScreen(const Marker& m) {
  return m.x >= 0 && m.y >= 0 && m.x < kScreenW && m.y < kScreenH;
}

size_t StateIndex(const Marker& m) {
  return static_cast<size_t>((((m.column - 1) * 4 + (m.row - 1)) * kScreenH + m.y) * kScreenW +
                             m.x);
}

// The sixteen sector views as the voyage shows them, and the arrow keys from a marker to a
// port call or to the objective, by a breadth-first search that follows the voyage's rules.
class Navigator {
 public:
  enum class Goal { Port, Objective };

  explicit Navigator(const DataFolder& data) {
    FakeHost host;
    Game g{host, data};
    for (int column = 1; column <= 4; ++column) {
      for (int row = 1; row <= 4; ++row) {
        const float x0 = 80.0f * static_cast<float>(column) - 80;
        const float y0 = 50.0f * static_cast<float>(row) - 50;
        FillBox(g.screen, 0, 0, 319, 199, 0);
        DrawMapBitmap(g, x0, y0, x0 + 80, y0 + 50);
        sectors_.push_back(g.screen.pages[static_cast<size_t>(g.screen.activePage)]);
      }
    }
  }

  // The next key from the marker, or 0 when the goal cannot be reached; searched again
  // whenever the marker is off the route found before (a fleet met on a sector's edge).
  int NextKey(const Marker& m, Goal goal) {
    if (goal != goal_ || keyAt_.empty() || keyAt_[StateIndex(m)] < 0) Search(m, goal);
    return keyAt_.empty() ? 0 : keyAt_[StateIndex(m)];
  }
  // Whether the key from this marker makes the call or reaches the objective.
  bool Arrives(const Marker& m) const { return !keyAt_.empty() && lastStep_[StateIndex(m)]; }

 private:
  int ColourAt(const Marker& m, int x, int y) const {
    if (x < 0 || y < 0 || x >= kScreenW || y >= kScreenH) return -1;
    return sectors_[static_cast<size_t>((m.column - 1) * 4 + (m.row - 1))]
                   [static_cast<size_t>(y * kScreenW + x)];
  }

  void Search(const Marker& start, Goal goal) {
    goal_ = goal;
    const size_t n = static_cast<size_t>(16 * kScreenW * kScreenH);
    std::vector<int> parent(n, -2);
    std::vector<int> keyFromParent(n, 0);
    keyAt_.assign(n, -1);
    lastStep_.assign(n, false);
    parent[StateIndex(start)] = -1;
    std::deque<Marker> queue = {start};
    while (!queue.empty()) {
      const Marker m = queue.front();
      queue.pop_front();
      for (const ArrowStep& a : kArrows) {
        Marker next{m.column, m.row, m.x + a.dx, m.y + a.dy};
        const int colour = ColourAt(m, next.x + a.lookX, next.y + a.lookY);
        const bool port = colour == kPortColour &&
                          PortOfSector(static_cast<float>(m.column), static_cast<float>(m.row));
        if ((goal == Goal::Objective && colour == kObjectiveColour) ||
            (goal == Goal::Port && port)) {
          Mark(parent, keyFromParent, m, a.code);
          return;
        }
        if (colour == kObjectiveColour || colour == kPortColour) continue;  // no stray calls
        if (!IsPassableSea(colour)) {
          next = {m.column, m.row, m.x - a.dx, m.y - a.dy};
          if (!IsPassableSea(ColourAt(m, next.x, next.y))) next = m;
        }
        ChangeSector(next);
        if (!OnScreen(next) || parent[StateIndex(next)] != -2) continue;
        parent[StateIndex(next)] = static_cast<int>(StateIndex(m));
        keyFromParent[StateIndex(next)] = a.code;
        queue.push_back(next);
      }
    }
    keyAt_.clear();
  }

  // The route back from the last marker: each state on it gets the key that leaves it.
  void Mark(const std::vector<int>& parent, const std::vector<int>& keyFromParent,
            const Marker& last, int lastKey) {
    int at = static_cast<int>(StateIndex(last));
    keyAt_[static_cast<size_t>(at)] = lastKey;
    lastStep_[static_cast<size_t>(at)] = true;
    while (parent[static_cast<size_t>(at)] >= 0) {
      const int from = parent[static_cast<size_t>(at)];
      keyAt_[static_cast<size_t>(from)] = keyFromParent[static_cast<size_t>(at)];
      at = from;
    }
  }

  std::vector<std::vector<uint8_t>> sectors_;
  Goal goal_ = Goal::Port;
  std::vector<int> keyAt_;
  std::vector<bool> lastStep_;
};

struct Step {
  std::string what;
  std::function<bool()> ready;
  std::function<void()> act;
};

// One run of the program: steps that each wait for their condition, and a voyage steered to a
// goal while one is set, leaving every fleet met on the way with "!".
class PlayRun {
 public:
  PlayRun(const test::PlayFolder& folder, Navigator& navigator)
      : navigator_(navigator), g(host, folder.Data()) {
    host.onPass = [this](FakeHost& h) { Drive(h); };
  }
  void Then(std::string what, std::function<bool()> ready, std::function<void()> act) {
    steps_.push_back({std::move(what), std::move(ready), std::move(act)});
  }
  void Press(int x, int y) { host.pointer = PointerSample{2 * x, y, true, false}; }
  // The pointer over a control of this colour within [x1, x2], pressed on the next pass.
  void PressControl(int colour, int x1, int x2) {
    for (int y = 0; y < 175; ++y) {
      for (int x = x1; x <= x2; ++x) {
        if (GetPixel(g.screen, x, y) == colour && GetPixel(g.screen, x, y + 1) == colour &&
            GetPixel(g.screen, x + 1, y) == colour) {
          host.pointer = PointerSample{2 * x, y + 1, false, false};
          pendingPress_ = true;
          return;
        }
      }
    }
  }
  void Key(int code) { host.keys.push_back(KeyPress{0, static_cast<uint8_t>(code), 0}); }
  bool KeysEmpty() const { return host.keys.empty() && g.events.keys.empty(); }
  std::string NextStep() const { return next_ < steps_.size() ? steps_[next_].what : "none"; }

  std::optional<Navigator::Goal> sailTo;  // steered while set; cleared on arrival
  bool pilot = false;                     // the fixture's pilot, for the first leg
  bool leaveFleets = false;
  test::Pilot thePilot;
  FakeHost host;

 private:
  Navigator& navigator_;

 public:
  Game g;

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
      if (navigator_.Arrives(m)) {
        for (const ArrowStep& a : kArrows) {
          if (a.code == key) arriving_ = Marker{m.column, m.row, m.x + a.dx, m.y + a.dy};
        }
      }
      Key(key);
      return;
    }
    if (leaveFleets && s.programState == ProgramState::AtSea && KeysEmpty()) h.Type('!');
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

  std::vector<Step> steps_;
  size_t next_ = 0;
  std::optional<Marker> arriving_;
  bool pendingPress_ = false;
  uint64_t releaseAt_ = 0;
  uint64_t quietUntil_ = 0;
};

// The battle of the first leg, as the battle test plays it: invulnerable, the periscope turned
// round, the arsenal visited, and each weapon fired from the attack system until the fleet's
// ship sinks.
void WinTheFirstBattle(PlayRun& r) {
  GameState& s = r.g.state;
  auto always = [] { return true; };
  auto onGameScreen = [&s] { return s.programState == ProgramState::AtSea && s.panel == 0; };
  r.Then("the first fleet", onGameScreen, [] {});
  r.Then("open periscope", onGameScreen, [&r] { r.Press(150, 60); });
  for (int i = 0; i < 8; ++i) {
    r.Then(
        "turn", [&s] { return s.panel == 4; }, [&r] { r.Press(27, 182); });
  }
  r.Then(
      "leave periscope", [&s] { return s.panel == 4; }, [&r] { r.host.Type('\x1b'); });
  r.Then("arsenal", onGameScreen, [&r] { r.PressControl(186, 0, 319); });
  const int quadrants[5][2] = {{100, 30}, {100, 100}, {100, 170}, {230, 60}, {230, 170}};
  for (const auto& q : quadrants) {
    r.Then("choose", always, [&r, q] { r.Press(q[0], q[1]); });
    r.Then("chosen", always, [] {});
  }
  r.Then("leave arsenal", always, [&r] { r.host.Type('\x1b'); });
  auto fire = [&](const char* weapon, int qx, int qy) {
    r.Then(std::string("attack for ") + weapon, onGameScreen,
           [&r] { r.PressControl(247, 168, 287); });
    r.Then(
        "weapon line", [&s] { return s.panel == 2 && s.chartShown == 1; },
        [&r] { r.Press(150, 180); });
    r.Then(
        "pick", [&s] { return s.panel == 5; }, [&r, qx, qy] { r.Press(qx, qy); });
    r.Then(
        "back to chart", [&s] { return s.panel == 5; }, [&r] { r.host.Type('\x1b'); });
    r.Then(
        std::string("fire ") + weapon, [&s] { return s.panel == 2 && s.chartShown == 1; },
        [&r] { r.Press(50, 192); });
  };
  fire("Torpedo", 100, 170);
  fire("Homing", 230, 170);
  fire("Mine", 100, 100);
  fire("Warhead", 100, 30);
  r.Then(
      "launch the warhead", [&s] { return s.panel == 2; }, [&r] { r.Press(160, 100); });
  fire("Missile", 230, 60);
}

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
    r.Then(
        "credits", [&] { return s.programState == ProgramState::Intro && r.host.Millis() > 5300; },
        [&] { r.host.Type('\r'); });
    r.Then(
        "invulnerable", [&] { return s.programState == ProgramState::TitleMenu; },
        [&] {
          r.host.keys.push_back(KeyPress{0, 47, kShiftAlt});
        });
    r.Then(
        "begin new quest", [&] { return s.invulnerable == 1; }, [&] { r.Press(150, 125); });
    WinTheFirstBattle(r);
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
    r.Then(
        "credits", [&] { return s.programState == ProgramState::Intro && r.host.Millis() > 5300; },
        [&] { r.host.Type('\r'); });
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
