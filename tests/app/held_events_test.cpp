// The routines that let no events in: a key trap pressed or a firing of the timer while one of
// them runs waits until it has returned, and is then delivered at the next delivery point. Played
// through the game's own screens, with the traps armed by the title screen as a continued quest
// keeps them.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "app/flow.h"
#include "app/play_folder_fixture.h"
#include "campaign/briefing.h"
#include "campaign/final_score.h"
#include "campaign/ports.h"
#include "case_names.h"
#include "fake_host.h"
#include "game/game.h"
#include "input/events.h"
#include "input/mouse.h"

namespace tw {
namespace {

const KeyPress kAltV{0, 47, kShiftAlt};
const KeyPress kCtrlF10{0, 68, kShiftCtrl};
const KeyPress kDown{0, 80, 0};
const KeyPress kEnter{'\r', 28, 0};

class HeldEventsTest : public ::testing::Test {
 protected:
  HeldEventsTest() {
    MouseInit(g);
    DefineKeyTrap(g, kInvulnerabilityTrap, kAltV.shifts, kAltV.scan);  // as the intro does
    DefineKeyTrap(g, kEndQuestTrap, kCtrlF10.shifts, kCtrlF10.scan);
    ShowTitleScreen(g);  // binds both traps and switches them on
    // A key every half second ends each wait for a key; the pauses throw the others away.
    timeline.EveryPass([this] {
      if (host.Millis() > kMillisLimit) host.quit = 1;  // a screen that never ends fails
      if (host.Millis() % 500 == 0) host.Type(' ');
    });
  }
  void Key(double seconds, KeyPress key) {
    timeline.At(seconds, [this, key] { host.keys.push_back(key); });
  }
  // Runs until the program ends (the final score ends it); false when it did not.
  bool RunsToTheEnd(const std::function<void()>& run) {
    try {
      run();
    } catch (const ProgramEnd&) {
      return host.quit == std::nullopt;
    }
    return false;
  }
  uint64_t Runs(int trap) const { return g.events.traps[static_cast<size_t>(trap)].slot.runs; }

  static constexpr uint64_t kMillisLimit = 120000;
  test::PlayFolder folder{test::PlayFolder::Files::Empty};
  FakeHost host;
  Game g{host, folder.Data()};
  test::Timeline timeline{host};
};

struct HeldCase : test::Case<HeldCase> {  // the routine's name
  void (*run)(Game&);
  void (*prepare)(GameState&);
  uint64_t ticksAfter;  // the timer's firing delivered afterwards; the final score stops it
};

void ThreeShipsSunk(GameState& s) {
  for (float type : {1.0f, 1.0f, 4.0f}) AddSunkShip(s, type);
}

const HeldCase kRoutines[] = {
    {"briefing", ShowBriefing, [](GameState&) {}, 1},
    {"repair", RepairSub, [](GameState& s) { s.subDamage = 50; }, 1},
    {"earnings", ReceiveEarnings, ThreeShipsSunk, 1},
    {"final score", ShowFinalScore, [](GameState&) {}, 0},
};

class HeldRoutineTest : public HeldEventsTest, public ::testing::WithParamInterface<HeldCase> {};

// Alt+V 1.5 s in and the timer's firing at 1 s run neither inside the routine nor at its
// return, but at the delivery point after it.
TEST_P(HeldRoutineTest, ATrapAndTheTimerWaitUntilTheRoutineHasReturned) {
  static uint64_t ticks = 0;
  ticks = 0;
  GetParam().prepare(g.state);
  BindTimer(g, 1, [](Game&) { ++ticks; });
  SetTimer(g, EventState::On);
  Key(1.5, kAltV);
  GetParam().run(g);
  ASSERT_EQ(host.quit, std::nullopt) << "the routine did not end";
  ASSERT_GT(host.Millis(), 2000u);
  EXPECT_EQ(Runs(kInvulnerabilityTrap), 0u);
  EXPECT_EQ(g.state.invulnerable, 0);
  EXPECT_EQ(ticks, 0u);
  DeliverEvents(g);
  EXPECT_EQ(Runs(kInvulnerabilityTrap), 1u);
  EXPECT_EQ(g.state.invulnerable, 1);
  EXPECT_EQ(ticks, GetParam().ticksAfter) << "one firing at most was kept";
}

INSTANTIATE_TEST_SUITE_P(Routines, HeldRoutineTest, ::testing::ValuesIn(kRoutines),
                         test::CaseNames{});

// The end-quest key 1.5 s into the earnings of a continued quest: the earnings are paid first,
// then the final score shows them and ends the program.
TEST_F(HeldEventsTest, TheEndQuestKeyDuringTheEarningsComesAfterThemAreReceived) {
  g.state.cash = 100;
  g.state.score = 0;
  ThreeShipsSunk(g.state);
  Key(0.1, kDown);
  Key(0.2, kDown);
  Key(0.3, kDown);
  Key(0.4, kEnter);  // "Recieve Earnings"
  Key(1.9, kCtrlF10);
  EXPECT_TRUE(RunsToTheEnd([this] { VisitPort(g); }));
  EXPECT_EQ(Runs(kEndQuestTrap), 1u);
  EXPECT_EQ(g.state.cash, 28165);
  EXPECT_EQ(g.state.score, 1559);
  EXPECT_EQ(g.state.sunkCount, 0);
}

// The same during a repair: the hull is mended and paid for before the quest ends.
TEST_F(HeldEventsTest, TheEndQuestKeyDuringARepairComesAfterIt) {
  g.state.subDamage = 50;
  Key(0.1, kDown);
  Key(0.2, kEnter);  // "Repair Sub"
  Key(1.2, kCtrlF10);
  EXPECT_TRUE(RunsToTheEnd([this] { VisitPort(g); }));
  EXPECT_EQ(Runs(kEndQuestTrap), 1u);
  EXPECT_EQ(g.state.subDamage, 0);
  EXPECT_EQ(g.state.cash, 20000 - 6121);
}

// The objective's final score runs once to its end: the end-quest key does not start it again
// and the invulnerability key writes nothing over it; the program ends after it.
TEST_F(HeldEventsTest, TheObjectivesFinalScoreLetsNoTrapIn) {
  Key(2, kCtrlF10);
  Key(3, kAltV);
  Key(10, kAltV);
  EXPECT_TRUE(RunsToTheEnd([this] { ReachObjective(g); }));
  EXPECT_EQ(Runs(kEndQuestTrap), 0u);
  EXPECT_EQ(Runs(kInvulnerabilityTrap), 0u);
  EXPECT_EQ(g.state.invulnerable, 0);
  EXPECT_EQ(g.state.programState, ProgramState::Exited);
}

}  // namespace
}  // namespace tw
