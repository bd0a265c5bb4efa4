// The main loop of a leg: controls found by colour, their labels and screens, the periscope's
// depth limit, the two leg-ending keys and a loss while a screen is open.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/flow.h"
#include "app/play_folder_fixture.h"
#include "case_names.h"
#include "display/pixels.h"
#include "fake_host.h"
#include "game/game.h"
#include "input/mouse.h"

namespace tw {
namespace {

class GameLoopTest : public ::testing::Test {
 protected:
  GameLoopTest() {
    MouseInit(g);
    ShowMouse(g);
    LoadNewQuestDefaults(g.state);
    g.state.greyRampSet = 1;  // leaves the palette alone when the game screen is redrawn
  }
  void At(double seconds, std::function<void()> action) {
    timeline_.At(seconds, std::move(action));
  }
  void Key(double seconds, char c) {
    At(seconds, [this, c] { host.Type(c); });
  }
  void MoveTo(double seconds, double x, int y) {
    At(seconds, [this, x, y] {
      host.pointer.x = static_cast<int>(2 * x);
      host.pointer.y = y;
    });
  }
  void Click(double seconds) {
    At(seconds, [this] { host.pointer.left = true; });
    At(seconds + 0.05, [this] { host.pointer.left = false; });
  }
  std::string Row(int row) const {
    const Screen& s = g.screen;
    return std::string(s.textCells.begin() + (row - 1) * s.textCols,
                       s.textCells.begin() + row * s.textCols);
  }

  FakeHost host;
  Game g{host};

 private:
  test::Timeline timeline_{host};
};

struct Control : test::Case<Control> {
  int colour;
  double x;  // where the pointer rests over it
  const char* label;
  float panel;  // the chart panel it opens, 0 for none of the charts
};

class ControlTest : public GameLoopTest, public ::testing::WithParamInterface<Control> {};

TEST_P(ControlTest, HoveringShowsTheLabelAndAClickOpensTheScreen) {
  const Control& c = GetParam();
  FillBox(g.screen, 0, 150, 319, 170, c.colour);
  std::string row23;
  float panelOpened = -1;
  MoveTo(0.1, c.x, 161);
  At(0.2, [&] { row23 = Row(23); });
  Click(0.3);
  At(0.4, [&] { panelOpened = g.state.panel; });
  Key(0.5, '\x1b');  // leaves the screen it opened
  Key(0.7, '!');
  EXPECT_EQ(GameLoop(g), ProgramState::LegSetUp);
  EXPECT_EQ(row23, std::string(11, ' ') + c.label + std::string(12, ' '));
  EXPECT_EQ(panelOpened, c.panel);
  EXPECT_EQ(g.state.panelChoice, 0) << "the click consumed the choice";
}

INSTANTIATE_TEST_SUITE_P(
    Colours, ControlTest,
    ::testing::Values(Control{"navigations", 246, 200, "   Navigations   ", 3},
                      Control{"attack system", 247, 287, "  Attack System  ", 2},
                      Control{"engine controls", 246, 10, " Engine Controls ", 1},
                      Control{"sub statistics", 247, 167, "  Sub Statistics ", 0},
                      Control{"weapons arsenal", 186, 300, " Weapons Arsenal ", 0}),
    test::CaseNames());

// Past the right half no control is chosen and the label printed last is printed again: the
// periscope's, which the periscope box prints itself.
TEST_F(GameLoopTest, OffTheControlsThePeriscopesLabelIsPrintedAgain) {
  FillBox(g.screen, 0, 150, 319, 170, 246);
  std::string row23;
  MoveTo(0.1, 200, 161);  // Navigations
  MoveTo(0.2, 150, 60);   // the periscope picture
  MoveTo(0.3, 300, 161);  // colour 246 beyond both halves
  At(0.4, [&] { row23 = Row(23); });
  Key(0.5, '!');
  GameLoop(g);
  EXPECT_EQ(row23, std::string(11, ' ') + "    Periscope    " + std::string(12, ' '));
}

// Escape and "n": the control room is as it was before the prompt, pixel for pixel.
TEST_F(GameLoopTest, TheQuitPromptPutsBackWhatItCovered) {
  for (int x = 0; x < 320; ++x) DrawLine(g.screen, x, 100, x, 140, 40 + x % 7);
  std::vector<uint8_t> before, after;
  At(0.1, [&] { before = g.screen.pages[0]; });
  Key(0.2, '\x1b');
  Key(0.4, 'n');
  At(0.6, [&] { after = g.screen.pages[0]; });
  Key(0.7, '!');
  EXPECT_EQ(GameLoop(g), ProgramState::LegSetUp);
  ASSERT_FALSE(before.empty());
  EXPECT_TRUE(after == before);
}

TEST_F(GameLoopTest, APointerBetweenTheHalvesChoosesNothing) {
  FillBox(g.screen, 0, 150, 319, 170, 246);
  MoveTo(0.1, 167.5, 161);
  Click(0.2);
  Key(0.3, '!');
  GameLoop(g);
  EXPECT_EQ(g.state.panelChoice, 0);
  EXPECT_EQ(g.state.panel, 0);
}

TEST_F(GameLoopTest, ThePeriscopeIsTooDeepFromSixtyMetres) {
  for (float depth : {55.0f, 60.0f}) {
    FakeHost h;
    Game game{h};
    MouseInit(game);
    game.state.subDepth = depth;
    game.state.greyRampSet = 1;
    std::string row10;
    h.onPass = [&](FakeHost& fh) {
      if (fh.Millis() == 100) fh.pointer = PointerSample{300, 60, false, false};
      if (fh.Millis() == 200) fh.pointer.left = true;
      if (fh.Millis() == 250) {
        fh.pointer.left = false;
        row10 = std::string(game.screen.textCells.begin() + 9 * 40,
                            game.screen.textCells.begin() + 10 * 40);
      }
      if (fh.Millis() == 1000 && depth == 55) fh.Type('\x1b');  // leaves the periscope
      if (fh.Millis() == 1500) fh.Type('!');
    };
    GameLoop(game);
    const bool message = row10.find("too deep to use periscope") != std::string::npos;
    EXPECT_EQ(message, depth == 60) << depth;
  }
}

TEST_F(GameLoopTest, BangEndsTheLegAtOnceAndStarOnePassLater) {
  struct Case {
    char key;
    uint64_t passesAfter;
  };
  for (const Case& c : {Case{'!', 0}, Case{'*', 1}}) {
    FakeHost h;
    Game game{h};
    MouseInit(game);
    uint64_t typedAt = 0;
    h.onPass = [&](FakeHost& fh) {
      if (fh.Millis() == 100) {
        fh.Type(c.key);
        typedAt = fh.passes;
      }
    };
    EXPECT_EQ(GameLoop(game), ProgramState::LegSetUp);
    // The key is read in the pass after the one that brought it.
    EXPECT_EQ(h.passes - typedAt, c.passesAfter) << c.key;
    EXPECT_EQ(game.state.voyageEnd, 0);
  }
}

TEST_F(GameLoopTest, ALossEndsTheLegInGameOver) {
  At(0.2, [this] { g.state.subDamage = 100; });
  EXPECT_EQ(GameLoop(g), ProgramState::GameOver);
  EXPECT_EQ(g.state.diveCtl, 0);
}

// The tick goes on while the statistics are shown: a loss meanwhile closes them, and the leg
// ends in the game over.
TEST_F(GameLoopTest, ALossWhileTheStatisticsAreShownEndsInGameOver) {
  FillBox(g.screen, 0, 150, 319, 170, 247);
  MoveTo(0.1, 100, 161);
  Click(0.2);
  int emblem = -1;
  At(0.4, [&] { emblem = test::At(g.screen, 80, 100); });
  At(0.5, [this] { g.state.subDamage = 100; });
  EXPECT_EQ(GameLoop(g), ProgramState::GameOver);
  EXPECT_EQ(emblem, 243) << "the statistics screen, its mine emblem in the middle";
}

TEST_F(GameLoopTest, TheEndOfALegResetsItsVariablesAndNoWeaponOutlivesIt) {
  GameState& s = g.state;
  s.diveCtl = -1;
  s.rudder = 1;
  for (const FlyingWeapon& weapon : kFlyingWeapons) Launch(s, weapon, 300, 0);
  s.lockedShip = 1;
  Key(0.1, '!');
  GameLoop(g);
  EXPECT_EQ(s.greyRampSet, 0);
  EXPECT_EQ(s.diveCtl, 0);
  EXPECT_EQ(s.rudder, 0);
  for (const FlyingWeapon& weapon : kFlyingWeapons) {
    EXPECT_FALSE(InFlight(s, weapon));
    EXPECT_EQ(s.*weapon.x, 0);
  }
  EXPECT_EQ(s.lockedShip, 0) << "the next fleet's ship of that number is not locked";
}

}  // namespace
}  // namespace tw
