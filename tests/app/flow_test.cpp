// The top-level flow driven through a test host: title menu, quests, legs, traps and the exits.
#include "app/flow.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/play_folder_fixture.h"
#include "fake_host.h"
#include "game/game.h"

namespace tw {
namespace {

const KeyPress kAltV{0, 47, kShiftAlt};
const KeyPress kCtrlF10{0, 68, kShiftCtrl};

class FlowTest : public ::testing::Test {
 protected:
  void At(double seconds, std::function<void()> action) {
    timeline_.At(seconds, std::move(action));
  }
  void Key(double seconds, KeyPress key) {
    At(seconds, [this, key] { host.keys.push_back(key); });
  }
  void Key(double seconds, char c) { Key(seconds, KeyPress{static_cast<uint8_t>(c), 0, 0}); }
  void Click(double seconds, int x, int y, bool right = false) {
    At(seconds, [this, x, y, right] {
      host.pointer.x = 2 * x;
      host.pointer.y = y;
      (right ? host.pointer.right : host.pointer.left) = true;
    });
    At(seconds + 0.1, [this] { host.pointer.left = host.pointer.right = false; });
  }
  // Ends the run there, noting the state the flow was in.
  void StopAt(double seconds) {
    At(seconds, [this] {
      stateAtStop = g.state.programState;
      host.quit = 0;
    });
  }
  // Through the intro to the title screen, which shows from 5.5 s on.
  void ToTitle() { Key(5.5, '\r'); }
  // From the title screen into a leg at sea by "Begin new quest" (at sea from 7 s on).
  void ToSeaByNewQuest() {
    ToTitle();
    Click(6, 150, 125);
    Key(6.5, 'a');  // leaves the briefing's preview
  }
  int Run() { return RunGame(g, RunOptions{1u}); }

  test::PlayFolder folder_{test::PlayFolder::Files::Empty};
  FakeHost host;
  Game g{host, folder_.Data()};
  ProgramState stateAtStop = ProgramState::Starting;

 private:
  test::Timeline timeline_{host};
};

TEST_F(FlowTest, EscapeOnTheTitleScreenEndsTheProgramAtOnce) {
  ToTitle();
  Key(6, '\x1b');
  StopAt(20);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(g.state.programState, ProgramState::Exited);
  EXPECT_LT(host.Millis(), 6100u);
}

TEST_F(FlowTest, ClicksOutsideTheMenuOrWithTheRightButtonDoNothing) {
  ToTitle();
  Click(6, 50, 50);
  Click(6.5, 96, 120);  // on the first box's left edge: outside
  Click(7, 150, 125, true);
  StopAt(8);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(stateAtStop, ProgramState::TitleMenu);
  EXPECT_EQ(g.state.panelChoice, 0);
}

struct MenuCase {
  int y;
  ProgramState reached;
};
class MenuBoxTest : public FlowTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MenuBoxTest, EachBoxLeadsToItsStep) {
  ToTitle();
  Click(6, 150, GetParam().y);
  StopAt(6.3);
  Run();
  EXPECT_EQ(stateAtStop, GetParam().reached);
}

INSTANTIATE_TEST_SUITE_P(Menu, MenuBoxTest,
                         ::testing::Values(MenuCase{125, ProgramState::Briefing},
                                           MenuCase{150, ProgramState::AtSea},
                                           MenuCase{175, ProgramState::Help}));

TEST_F(FlowTest, AltVOnTheTitleScreenMakesTheSubmarineInvulnerableEachTimeItIsPressed) {
  ToTitle();
  Key(6, kAltV);
  Key(6.5, kAltV);
  StopAt(7);
  Run();
  EXPECT_EQ(g.state.invulnerable, 1);
  EXPECT_EQ(g.events.traps[kInvulnerabilityTrap].slot.runs, 2u);
  EXPECT_EQ(stateAtStop, ProgramState::TitleMenu);
}

TEST_F(FlowTest, EndQuestKeyIsDeadDuringANewQuest) {
  ToSeaByNewQuest();
  Key(8, kCtrlF10);
  StopAt(9);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(stateAtStop, ProgramState::AtSea);
  EXPECT_EQ(g.events.traps[kEndQuestTrap].slot.runs, 0u);
  EXPECT_EQ(host.Millis(), 9000u);
}

TEST_F(FlowTest, EndQuestKeyEndsAContinuedQuest) {
  ToTitle();
  Click(6, 150, 150);
  Key(8, kCtrlF10);
  Key(30, ' ');  // the final score's scenes take about 18 seconds; this key ends the last
  StopAt(40);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(g.events.traps[kEndQuestTrap].slot.runs, 1u);
  EXPECT_EQ(host.Millis(), 30000u);
}

TEST_F(FlowTest, TheQuitPromptHoldsTheTimerAndOneTickFollows) {
  ToSeaByNewQuest();
  uint64_t before = 0;
  Key(8.05, '\x1b');
  At(8.1, [&] { before = g.events.timer.runs; });
  Key(11.1, 'n');
  uint64_t after = 0;
  At(11.2, [&] { after = g.events.timer.runs; });
  StopAt(11.3);
  Run();
  EXPECT_GT(before, 0u) << "the tick runs at sea";
  EXPECT_EQ(after, before + 1) << "three seconds held give exactly one tick";
}

class QuitAnswerTest : public FlowTest, public ::testing::WithParamInterface<char> {};

TEST_P(QuitAnswerTest, YesEndsTheProgram) {
  ToSeaByNewQuest();
  Key(8, '\x1b');
  Key(8.5, GetParam());
  StopAt(20);
  EXPECT_EQ(Run(), 0);
  EXPECT_LT(host.Millis(), 8600u);
}

INSTANTIATE_TEST_SUITE_P(Quit, QuitAnswerTest, ::testing::Values('y', 'Y'));

TEST_F(FlowTest, AfterAGameOverANewQuestStartsFromTheDefaultsButKeepsTheDepth) {
  ToSeaByNewQuest();
  At(8, [this] {
    g.state.cash = 5;
    g.state.torpedoes = 1;
    g.state.subDepth = 35;
    g.state.subDamage = 150;
  });
  Key(9, 'a');  // leaves the game-over picture
  Click(10, 150, 125);
  Key(10.5, 'a');
  StopAt(11);
  Run();
  EXPECT_EQ(stateAtStop, ProgramState::AtSea);
  EXPECT_EQ(g.state.cash, 20000);
  EXPECT_EQ(g.state.torpedoes, 999);
  EXPECT_EQ(g.state.subDamage, 0);
  EXPECT_EQ(g.state.subDepth, 35);
}

TEST_F(FlowTest, BangEndsTheLegAndTheNextOneBegins) {
  ToSeaByNewQuest();
  Key(8, '!');
  At(8.1, [this] { EXPECT_EQ(g.state.programState, ProgramState::AtSea); });
  StopAt(8.2);
  Run();
  EXPECT_EQ(g.state.voyageEnd, 0);
}

}  // namespace
}  // namespace tw
