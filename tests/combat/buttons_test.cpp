// HandleButton: strict edges, the panelChoice check, the pointer, the text colour, and what each
// button code does to the state and the screen.
#include "combat/buttons.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "display/pixels.h"
#include "fake_host.h"
#include "game/game.h"
#include "game/text_print.h"
#include "input/mouse.h"

namespace tw {
namespace {

using test::At;

// Calls HandleButton directly on a fresh game for each test, with the pointer shown and resting at
// (150, 150), a spot inside the box that Press uses.
struct ButtonsTest : ::testing::Test {
  ButtonsTest() {
    MouseInit(g);
    ShowMouse(g);
    PointAt(150, 150);
  }
  // Sets the position in the game state itself, bypassing the fake host, so no input has to be
  // read before HandleButton is called.
  void PointAt(float x, float y) {
    g.state.mouseX = x;
    g.state.mouseY = y;
  }
  // A box over the whole screen, so only the code matters.
  void Press(float code) { HandleButton(g, 0, 0, 319, 199, code); }
  void FillScreen(int colour) { FillBox(g.screen, 0, 0, 319, 199, colour); }
  // Returned by value, so a result kept from before a press is a snapshot that later drawing can't
  // alter.
  std::vector<uint8_t> Pixels() const { return g.screen.pages[0]; }
  // Rows count from 1 as in PrintAt, while the cells lie row after row from index 0: row 23 starts
  // at 22 * textCols.
  std::string TextRow(int row) const {
    auto from = g.screen.textCells.begin() + (row - 1) * g.screen.textCols;
    return std::string(from, from + g.screen.textCols);
  }

  // Declared before g because g is built from it; members are constructed in this order and
  // destroyed in reverse.
  FakeHost host;
  Game g{host};
};

TEST_F(ButtonsTest, OnlyAPointerStrictlyInsideTheBoxActs) {
  struct Case {
    float x, y;
    bool acts;
  };
  // The box is 96..229 by 114..134 and its edges don't count: x 96.5 is inside, but x 96, x 229, y
  // 114 and y 134 are not.
  const Case cases[] = {{150, 125, true},  {96.5f, 115, true}, {96, 125, false}, {229, 125, false},
                        {150, 114, false}, {150, 134, false},  {95, 125, false}, {150, 140, false}};
  for (const Case& c : cases) {
    // Without this reset, the 1 left by a case that acted would make the next case look as if it
    // had acted too.
    g.state.panelChoice = 0;
    PointAt(c.x, c.y);
    HandleButton(g, 96, 114, 229, 134, 22);
    EXPECT_EQ(g.state.panelChoice, c.acts ? 1 : 0) << c.x << "," << c.y;
  }
}

// With strict edges the first box covers rows 174 to 186 and the second rows 187 to 197, so
// although their bounds overlap, no row sets off both.
TEST_F(ButtonsTest, TheAttackSystemsTwoBoxesShareNoRow) {
  // Offered together, as the chart screen does: row 186 is the weapon line's, 187 the fire key's.
  for (auto [y, panel] : {std::pair{186.0f, 5.0f}, std::pair{187.0f, 6.0f}}) {
    g.state.panel = 2;
    PointAt(50, y);
    if (panel == 5) host.Type('\x1b');  // leaves the arsenal the weapon line opens
    HandleButton(g, 15, 173, 278, 187, 20);
    HandleButton(g, 16, 186, 94, 198, 21);
    EXPECT_EQ(g.state.panel, panel) << "row " << y;
  }
}

TEST_F(ButtonsTest, ABoxWhoseCodeIsTheCurrentChoiceDoesNothing) {
  // Acting on code 22 would change panelChoice to 1 and the text colour to 31, so both values
  // staying put shows that the call returned early.
  g.state.panelChoice = 22;
  SetTextColor(g.screen, 4);
  PointAt(150, 125);
  HandleButton(g, 96, 114, 229, 134, 22);
  EXPECT_EQ(g.state.panelChoice, 22);
  EXPECT_EQ(g.screen.textColour, 4) << "nothing at all happens";
}

TEST_F(ButtonsTest, ThePeriscopePictureWritesItsLabelOnceWhileThePointerRestsOnIt) {
  PointAt(150, 60);
  HandleButton(g, 130, 11, 172, 125, 1);
  EXPECT_EQ(g.state.panelChoice, 1);
  EXPECT_EQ(TextRow(23).substr(11, 17), "    Periscope    ") << "column 12";
  EXPECT_EQ(g.screen.textColour, 31);

  // Overwrites the label, so a second writing of it would show among the dashes.
  PrintAt(g, 23, 1, std::string(40, '-'));
  HandleButton(g, 130, 11, 172, 125, 1);
  EXPECT_EQ(TextRow(23), std::string(40, '-')) << "with panelChoice 1 it stays quiet";
}

TEST_F(ButtonsTest, AfterAnyActionTheTextColourIs31AndThePointerShowsAgain) {
  for (int code = 1; code <= 30; ++code) {
    // Zero equals none of the codes, so the check against the current choice can't swallow a
    // press.
    g.state.panelChoice = 0;
    g.state.panel = 2;
    if (code == 20) host.Type('\x1b');  // leaves the arsenal it opens
    // Set anew for each code; otherwise the 31 left by the previous press would satisfy the check.
    SetTextColor(g.screen, 4);
    Press(static_cast<float>(code));
    // The arsenal that code 20 opens writes its own texts in colour 66 and leaves it so.
    if (code != 20) {
      EXPECT_EQ(g.screen.textColour, 31) << "code " << code;
    }
    EXPECT_TRUE(host.pointerShown) << "code " << code;
    EXPECT_EQ(g.mouse.visibility, 0) << "code " << code;
  }
  // Called where the pointer is already hidden, it leaves it hidden.
  HideMouse(g);
  g.state.panelChoice = 0;
  Press(23);
  EXPECT_FALSE(host.pointerShown);
}

TEST_F(ButtonsTest, EachSwitchCodeSetsItsVariable) {
  struct Case {
    float code;
    // A pointer to member lets one table cover different fields; the loop both sets and reads the
    // field through it.
    float GameState::*field;
    float before, after;
  };
  // Dive control and rudder have three positions: from 0 a code moves to its own side, and from
  // either side the listed codes return to 0, so reversing takes two presses. The looking
  // direction runs round 1 to 8, and 9 or 0 is brought back into that range as well. Code 2.5
  // matches no button and changes nothing here.
  const Case cases[] = {
      {6, &GameState::diveCtl, 0, 1},      {6, &GameState::diveCtl, 1, 0},
      {6, &GameState::diveCtl, -1, 0},     {7, &GameState::diveCtl, 0, -1},
      {7, &GameState::diveCtl, -1, 0},     {7, &GameState::diveCtl, 1, 0},
      {10, &GameState::rudder, 0, 1},      {10, &GameState::rudder, 1, 0},
      {10, &GameState::rudder, -1, 0},     {11, &GameState::rudder, 0, -1},
      {11, &GameState::rudder, 1, 0},      {14, &GameState::streaks, 0, 1},
      {14, &GameState::streaks, 1, 0},     {12, &GameState::lookDir, 3, 4},
      {12, &GameState::lookDir, 8, 1},     {12, &GameState::lookDir, 9, 1},
      {13, &GameState::lookDir, 3, 2},     {13, &GameState::lookDir, 1, 8},
      {13, &GameState::lookDir, 0, 8},     {20, &GameState::panel, 2, 5},
      {21, &GameState::panel, 2, 6},       {22, &GameState::panelChoice, 0, 1},
      {23, &GameState::panelChoice, 0, 2}, {28, &GameState::panelChoice, 0, 3},
      {29, &GameState::panelChoice, 0, 0}, {2.5f, &GameState::panelChoice, 0, 0},
  };
  for (const Case& c : cases) {
    g.state = GameState{};
    // Replacing the whole state also discards the pointer position, which is kept in it.
    PointAt(150, 150);
    g.state.panel = 2;
    // Written after panel, so that a row whose field is panel itself starts from its own value.
    g.state.*c.field = c.before;
    if (c.code == 20) host.Type('\x1b');
    Press(c.code);
    EXPECT_EQ(g.state.*c.field, c.after) << "code " << c.code << " from " << c.before;
  }
}

TEST_F(ButtonsTest, SpeedAndTicksBetweenMovesChangeTogether) {
  struct Case {
    float code, before, speed, moveEvery;
  };
  // Speeds 0, 5, 10 and 15 go with moveEvery -1, 5, 3 and 1. Codes 2 to 5 set a speed outright,
  // while 8 and 9 step up and down.
  const Case cases[] = {{2, 10, 0, -1}, {3, 0, 5, 5},  {4, 0, 10, 3},  {5, 0, 15, 1},
                        {8, 0, 5, 5},   {8, 5, 10, 3}, {8, 10, 15, 1}, {9, 15, 10, 3},
                        {9, 10, 5, 5},  {9, 5, 0, -1}, {8, 15, 15, 7}, {9, 0, 0, 7}};
  for (const Case& c : cases) {
    g.state.subSpeed = c.before;
    // No speed sets 7, so a 7 afterwards shows that code 8 at 15 or code 9 at 0 left the field
    // alone.
    g.state.moveEvery = 7;
    Press(c.code);
    EXPECT_EQ(g.state.subSpeed, c.speed) << "code " << c.code << " from " << c.before;
    EXPECT_EQ(g.state.moveEvery, c.moveEvery) << "code " << c.code << " from " << c.before;
  }
}

TEST_F(ButtonsTest, SpeedKeysRedrawTheReadOutButNotAtTheirLimits) {
  g.state.panel = 3;
  g.state.subSpeed = 15;
  FillScreen(5);
  const std::vector<uint8_t> before = Pixels();
  Press(8);
  g.state.subSpeed = 0;
  Press(9);
  EXPECT_EQ(Pixels(), before) << "codes 8 at 15 knots and 9 at 0 draw nothing";

  g.state.subSpeed = 10;
  Press(8);
  EXPECT_EQ(At(g.screen, 200, 140), 0) << "the Navigations read-out was cleared and redrawn";
  // A point outside the read-out keeps the fill colour, so the redraw didn't clear the whole
  // screen.
  EXPECT_EQ(At(g.screen, 40, 100), 5);
}

TEST_F(ButtonsTest, TheLeverLightsOnlyTheMarkOfTheNewSpeed) {
  const int marks[] = {131, 163, 199, 239};
  for (int lit = 0; lit < 4; ++lit) {
    // All four marks are lit beforehand, so the three zeros expected below prove erasure and not
    // just an absence of drawing.
    for (int x : marks) DrawLine(g.screen, x, 163, x, 171, 40);  // a lever drawn before
    Press(static_cast<float>(2 + lit));
    for (int m = 0; m < 4; ++m) {
      // Row 167 is left out because the lever's bar crosses the marks there in colour 26, from x
      // 129 to 247, as checked below.
      for (int y : {163, 165, 171}) {
        EXPECT_EQ(At(g.screen, marks[m], y), m == lit ? 40 : 0)
            << "code " << 2 + lit << ", mark " << marks[m] << " row " << y;
      }
    }
    for (int x : {129, 131, 180, 247}) EXPECT_EQ(At(g.screen, x, 167), 26) << x;
    EXPECT_EQ(At(g.screen, 128, 167), 0);
    EXPECT_EQ(At(g.screen, 248, 167), 0);
  }
}

TEST_F(ButtonsTest, TheChosenWeaponsQuadrantIsOutlinedAndTheOthersCleared) {
  struct Quadrant {
    int x1, y1, x2, y2;
  };
  // Neighbouring quadrants share no pixel (rows 67 and 68, columns 142 and 143), so clearing one
  // outline can't damage the next.
  const Quadrant quadrants[] = {{0, 0, 142, 67},
                                {0, 68, 142, 140},
                                {0, 141, 142, 199},
                                {143, 0, 319, 137},
                                {143, 138, 319, 199}};
  const char* names[] = {"Warhead", "Mine", "Torpedo", "Missile", "Homing"};
  for (int chosen = 0; chosen < 5; ++chosen) {
    g.state.panelChoice = 0;
    // Colour 5 differs from both outline colours, so an edge that was never drawn can't pass for a
    // cleared one.
    FillScreen(5);
    Press(static_cast<float>(15 + chosen));
    EXPECT_EQ(g.state.weaponName, names[chosen]);
    for (int q = 0; q < 5; ++q) {
      const Quadrant& b = quadrants[q];
      const int colour = q == chosen ? 31 : 0;
      // Two opposite corners and the middles of the top and left edges; for the mine these are (0,
      // 68), (142, 140), (71, 68) and (0, 104).
      for (auto [x, y] : {std::pair{b.x1, b.y1},
                          {b.x2, b.y2},
                          {(b.x1 + b.x2) / 2, b.y1},
                          {b.x1, (b.y1 + b.y2) / 2}}) {
        EXPECT_EQ(At(g.screen, x, y), colour) << names[chosen] << ": " << x << "," << y;
      }
      EXPECT_EQ(At(g.screen, b.x1 + 5, b.y1 + 5), 5) << "only outlines are drawn";
    }
  }
}

TEST_F(ButtonsTest, TheLookingDialFollowsThePeriscopeOnlyOnThePeriscopeScreen) {
  for (float panel : {4.0f, 3.0f}) {
    FillScreen(5);
    g.state.panel = panel;
    g.state.lookDir = 5;
    Press(12);  // to 6, north: the shaft runs through the dial's centre
    const bool drawn = panel == 4;
    // Comparing with drawn also demands, on panel 3, that the pixel is not 31.
    EXPECT_EQ(At(g.screen, 74, 10) == 31, drawn) << "panel " << panel;
    EXPECT_EQ(At(g.screen, 68, 4) == 0, drawn) << "panel " << panel;
    Press(13);
    // The direction steps back from 6 to 5 on both panels; only the drawing depends on the screen.
    EXPECT_EQ(g.state.lookDir, 5);
  }
}

TEST_F(ButtonsTest, PurchasesNeedTheCashAndAlwaysPayWhenTheyHaveIt) {
  struct Case {
    float code;
    float GameState::*stock;
    float before, cash, after, cashAfter;
  };
  // At a price of 40, cash of exactly 40 buys and leaves 0, while 39 changes nothing. Mines stop
  // at 35.
  const Case cases[] = {
      {24, &GameState::warheads, 10, 100, 11, 60},
      {25, &GameState::mines, 20, 100, 21, 60},
      {25, &GameState::mines, 34, 40, 35, 0},
      {25, &GameState::mines, 35, 100, 35, 60},  // a full store still takes the money
      {26, &GameState::missiles, 2, 100, 3, 60},
      {27, &GameState::homingDevices, 10, 100, 11, 60},
      {24, &GameState::warheads, 10, 39, 10, 39},
      {25, &GameState::mines, 20, 39, 20, 39},
      {26, &GameState::missiles, 2, 39, 2, 39},
      {27, &GameState::homingDevices, 10, 0, 10, 0},
  };
  for (const Case& c : cases) {
    g.state = GameState{};
    PointAt(150, 150);
    g.state.torpedoes = 999;
    g.state.weaponPrice = 40;
    g.state.cash = c.cash;
    g.state.*c.stock = c.before;
    Press(c.code);
    EXPECT_EQ(g.state.*c.stock, c.after) << "code " << c.code << " with " << c.before;
    EXPECT_EQ(g.state.cash, c.cashAfter) << "code " << c.code << " with " << c.before;
    EXPECT_EQ(g.state.torpedoes, 999) << "torpedoes are not sold";
  }
}

}  // namespace
}  // namespace tw
