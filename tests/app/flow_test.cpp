// The top-level flow driven through a test host: title menu, quests, legs, traps and the exits.
#include "app/flow.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/play_folder_fixture.h"
#include "case_names.h"
#include "fake_host.h"
#include "game/game.h"

namespace tw {
namespace {

// These keys carry no character, so the first field is 0 and the other two tell them apart; plain
// characters do the reverse.
const KeyPress kAltV{0, 47, kShiftAlt};
const KeyPress kCtrlF10{0, 68, kShiftCtrl};

class FlowTest : public ::testing::Test {
 protected:
  void At(double seconds, std::function<void()> action) {
    timeline_.At(seconds, std::move(action));
  }
  // The key is captured by value because the action runs after this call has returned.
  void Key(double seconds, KeyPress key) {
    At(seconds, [this, key] { host.keys.push_back(key); });
  }
  void Key(double seconds, char c) { Key(seconds, KeyPress{static_cast<uint8_t>(c), 0, 0}); }
  void Click(double seconds, int x, int y, bool right = false) {
    At(seconds, [this, x, y, right] {
      // The host's pointer counts two units to a screen pixel across, so x 150 is sent as 300; y
      // is sent as it is.
      host.pointer.x = 2 * x;
      host.pointer.y = y;
      (right ? host.pointer.right : host.pointer.left) = true;
    });
    At(seconds + 0.1, [this] { host.pointer.left = host.pointer.right = false; });
  }
  // Ends the run there, noting the state the flow was in.
  void StopAt(double seconds) {
    // The state is noted before the quit request, since the flow may change it on the way out.
    At(seconds, [this] {
      stateAtStop = g.state.programState;
      host.quit = 0;
    });
  }
  // Through the intro to the title screen, which shows from 5.5 s on.
  void ToTitle() { Key(5.5, '\r'); }
  // From the title screen into a leg at sea by "Begin new quest": the pilot plays the briefing
  // and sails the voyage until the fleet turns up.
  void ToSeaByNewQuest() {
    // How long the voyage lasts is not written into the tests: the pilot steers on every pass, and
    // later actions are timed from its arrival.
    ToTitle();
    Click(6, 150, 125);
    timeline_.EveryPass([this] { pilot_.Steer(host, g); });
    AtSea(0, [this] { arrival_ = host.Millis(); });
  }
  // Counted from the first pass of the n-th leg in the game loop.
  void AtSea(double seconds, std::function<void()> action, int leg = 1) {
    // The clock for the action starts when the arrival count reaches the leg, so second 0 of leg 2
    // is the moment that leg gets to sea.
    timeline_.After([this, leg] { return pilot_.Arrivals() >= leg; }, seconds, std::move(action));
  }
  void KeyAtSea(double seconds, KeyPress key, int leg = 1) {
    AtSea(
        seconds, [this, key] { host.keys.push_back(key); }, leg);
  }
  void KeyAtSea(double seconds, char c) {
    KeyAtSea(seconds, KeyPress{static_cast<uint8_t>(c), 0, 0});
  }
  void StopAtSea(double seconds, int leg = 1) {
    AtSea(
        seconds,
        [this] {
          stateAtStop = g.state.programState;
          host.quit = 0;
        },
        leg);
  }
  // When the first leg reached the game loop.
  uint64_t ArrivalMillis() const { return arrival_; }
  // The fixed seed makes each run draw the same random numbers, so the timings can be relied on.
  int Run() { return RunGame(g, RunOptions{1u}); }

  test::PlayFolder folder_{test::PlayFolder::Files::Built};
  FakeHost host;
  Game g{host, folder_.Data()};
  ProgramState stateAtStop = ProgramState::Starting;

 private:
  test::Timeline timeline_{host};
  test::Pilot pilot_;
  uint64_t arrival_ = 0;
};

TEST_F(FlowTest, EscapeOnTheTitleScreenEndsTheProgramAtOnce) {
  ToTitle();
  Key(6, '\x1b');
  // A backstop: were Escape ignored, the run would end here and fail the time check below.
  StopAt(20);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(g.state.programState, ProgramState::Exited);
  EXPECT_LT(host.Millis(), 6100u);
}

TEST_F(FlowTest, ClicksOutsideTheMenuOrWithTheRightButtonDoNothing) {
  ToTitle();
  Click(6, 50, 50);
  Click(6.5, 96, 120);  // on the first box's left edge: outside
  // The same spot as the click that begins a new quest, so only the button makes the difference.
  Click(7, 150, 125, true);
  StopAt(8);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(stateAtStop, ProgramState::TitleMenu);
  EXPECT_EQ(g.state.panelChoice, 0);
}

struct MenuCase : test::Case<MenuCase> {
  int y;
  ProgramState reached;
};
class MenuBoxTest : public FlowTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MenuBoxTest, EachBoxLeadsToItsStep) {
  ToTitle();
  Click(6, 150, GetParam().y);
  // Close behind the click, to catch the state just entered before it gives way to another.
  StopAt(6.3);
  Run();
  EXPECT_EQ(stateAtStop, GetParam().reached);
}

INSTANTIATE_TEST_SUITE_P(Menu, MenuBoxTest,
                         ::testing::Values(MenuCase{"briefing", 125, ProgramState::Briefing},
                                           MenuCase{"leg set up", 150, ProgramState::LegSetUp},
                                           MenuCase{"help", 175, ProgramState::Help}),
                         test::CaseNames());

TEST_F(FlowTest, AltVOnTheTitleScreenMakesTheSubmarineInvulnerableEachTimeItIsPressed) {
  ToTitle();
  Key(6, kAltV);
  Key(6.5, kAltV);
  StopAt(7);
  Run();
  EXPECT_EQ(g.state.invulnerable, 1);
  // Two runs with the flag still 1 show that the key sets it rather than toggling it.
  EXPECT_EQ(g.events.traps[kInvulnerabilityTrap].slot.runs, 2u);
  EXPECT_EQ(stateAtStop, ProgramState::TitleMenu);
}

TEST_F(FlowTest, EndQuestKeyIsDeadDuringANewQuest) {
  ToSeaByNewQuest();
  KeyAtSea(1, kCtrlF10);
  StopAtSea(2);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(stateAtStop, ProgramState::AtSea);
  EXPECT_EQ(g.events.traps[kEndQuestTrap].slot.runs, 0u);
  // The run lasted until the planned stop, so the key did not end it early.
  EXPECT_EQ(host.Millis(), ArrivalMillis() + 2000);
}

TEST_F(FlowTest, EndQuestKeyEndsAContinuedQuest) {
  ToTitle();
  Click(6, 150, 150);
  Key(8, kCtrlF10);  // during the voyage that begins the continued quest
  Key(30, ' ');      // the final score's scenes take about 18 seconds; this key ends the last
  StopAt(40);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(g.events.traps[kEndQuestTrap].slot.runs, 1u);
  // The run ended on the key at 30 seconds, not at the 40 second stop, so the score's scenes had
  // come and gone.
  EXPECT_EQ(host.Millis(), 30000u);
}

TEST_F(FlowTest, TheQuitPromptHoldsTheTimerAndOneTickFollows) {
  ToSeaByNewQuest();
  uint64_t before = 0;
  // The prompt is open from here until the answer at 4.1. The first count is taken just after it
  // opens and the second just after it closes.
  KeyAtSea(1.05, '\x1b');
  AtSea(1.1, [&] { before = g.events.timer.runs; });
  KeyAtSea(4.1, 'n');
  uint64_t after = 0;
  AtSea(4.2, [&] { after = g.events.timer.runs; });
  StopAtSea(4.3);
  Run();
  EXPECT_GT(before, 0u) << "the tick runs at sea";
  EXPECT_EQ(after, before + 1) << "three seconds held give exactly one tick";
}

class QuitAnswerTest : public FlowTest, public ::testing::WithParamInterface<char> {};

TEST_P(QuitAnswerTest, YesEndsTheProgram) {
  ToSeaByNewQuest();
  KeyAtSea(1, '\x1b');
  KeyAtSea(1.5, GetParam());
  StopAtSea(13);
  EXPECT_EQ(Run(), 0);
  // The answer comes 1.5 seconds after arrival, so an end before 1.6 is due to it and not to the
  // stop at 13.
  EXPECT_LT(host.Millis(), ArrivalMillis() + 1600);
}

INSTANTIATE_TEST_SUITE_P(Quit, QuitAnswerTest, ::testing::Values('y', 'Y'));

TEST_F(FlowTest, AfterAGameOverANewQuestStartsFromTheDefaultsButKeepsTheDepth) {
  ToSeaByNewQuest();
  // Cash and torpedoes get values far from the defaults, so a reset shows; the damage of 150 loses
  // the game, and 35 is the depth that must survive.
  AtSea(1, [this] {
    g.state.cash = 5;
    g.state.torpedoes = 1;
    g.state.subDepth = 35;
    g.state.subDamage = 150;
  });
  KeyAtSea(2, 'a');  // leaves the game-over picture
  AtSea(3, [this] {
    // Set directly, so x is already in the host's doubled units: 300 is the 150 that Click is
    // given elsewhere.
    host.pointer = PointerSample{300, 125, true, false};  // "Begin new quest"
  });
  AtSea(3.1, [this] { host.pointer.left = false; });
  StopAtSea(0, 2);
  Run();
  EXPECT_EQ(stateAtStop, ProgramState::AtSea);
  EXPECT_EQ(g.state.cash, 20000);
  EXPECT_EQ(g.state.torpedoes, 999);
  EXPECT_EQ(g.state.subDamage, 0);
  EXPECT_EQ(g.state.subDepth, 35);
}

TEST_F(FlowTest, BangEndsTheLegAndTheNextOneBeginsWithItsVoyage) {
  ToSeaByNewQuest();
  KeyAtSea(1, '!');
  // Checked during the run, because by the end the second leg has moved the state on.
  AtSea(1.1, [this] { EXPECT_EQ(g.state.programState, ProgramState::LegSetUp); });
  StopAtSea(0, 2);
  Run();
  EXPECT_EQ(stateAtStop, ProgramState::AtSea);
  // The flag must be clear again once the new leg is at sea.
  EXPECT_EQ(g.state.voyageEnd, 0);
}

}  // namespace
}  // namespace tw
