// The chart screen driven pass by pass: its markers, the target pick, the keys and the press
// rules; and the world frame's re-anchoring and the range it gives.
#include "sea/chart.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

#include "combat/attack_system.h"
#include "combat/panel_info.h"
#include "display/screen.h"
#include "fake_host.h"
#include "game/chart_view.h"
#include "game/game.h"
#include "input/mouse.h"
#include "screen_fixture.h"

namespace tw {
namespace {

struct ShipAt {
  float x, y;
  float status = 0;
};

struct ChartTest : ::testing::Test {
  ChartTest() {
    MouseInit(g);
    ShowMouse(g);  // shown, as the control panel leaves it
    g.state.subX = 750;
    g.state.subY = 400;
    g.state.targetIdx = 1;
  }

  void Ships(const std::vector<ShipAt>& ships) {
    g.state.shipCount = static_cast<float>(ships.size());
    for (size_t i = 0; i < ships.size(); ++i) {
      g.state.shipX[i + 1] = ships[i].x;
      g.state.shipY[i + 1] = ships[i].y;
      g.state.shipStatus[i + 1] = ships[i].status;
    }
  }

  // Things to do at the start of pass n (before the loop reads the pointer and keys).
  void At(uint64_t n, std::function<void()> act) { script.At(n, std::move(act)); }
  // Pointer positions are screen pixels; the driver counts two units a pixel.
  void PressAt(uint64_t n, float x, float y) {
    At(n, [this, x, y] { host.pointer = {static_cast<int>(x * 2), static_cast<int>(y), true}; });
  }
  void ReleaseAt(uint64_t n) {
    At(n, [this] { host.pointer.left = false; });
  }
  void KeyAt(uint64_t n, char c) {
    At(n, [this, c] { host.Type(c); });
  }
  // Runs the screen, counting passes from 1; Escape at pass `escape` unless it ends before.
  void Run(float panel, uint64_t escape = 10) {
    host.passes = 0;
    KeyAt(escape, '\x1b');
    ChartScreen(g, panel);
  }
  int Pixel(int x, int y) const { return GetPixel(g.screen, x, y); }

  static constexpr uint64_t kPassLimit = 2000;
  FakeHost host;
  Game g{host};
  test::PassScript script{host, kPassLimit};
};

TEST_F(ChartTest, EntryDrawsTheChartReanchorsAndEscapeEndsIt) {
  g.state.subX = 760;
  g.state.subY = 410;
  Ships({{510, 310}});
  float shownWhileRunning = 0;
  At(5, [&] { shownWhileRunning = g.state.chartShown; });
  Run(1, 6);

  EXPECT_EQ(host.passes, 6u) << "Escape ends the screen in the pass that reads it";
  EXPECT_EQ(g.state.panel, 1);
  EXPECT_EQ(shownWhileRunning, 1);
  EXPECT_EQ(g.state.chartShown, 0);
  EXPECT_EQ(g.state.subX, 750);
  EXPECT_EQ(g.state.subY, 400);
  EXPECT_EQ(g.state.shipX[1], 500);
  EXPECT_EQ(g.state.shipY[1], 300);
  EXPECT_EQ(Pixel(10, 10), 32) << "sea";
  for (auto [x, y] : {std::pair{4, 4}, {316, 136}, {160, 4}, {4, 70}, {316, 70}, {160, 136}}) {
    EXPECT_EQ(Pixel(x, y), 31) << "frame " << x << "," << y;
  }
  EXPECT_EQ(Pixel(2, 2), 0);
  EXPECT_TRUE(host.pointerShown);
}

// Markers with their shapes and colours; where two overlap the later one in the order wins.
TEST_F(ChartTest, MarkersAreDrawnInTheirOrderShapesAndColours) {
  GameState& s = g.state;
  Launch(s, kHomingFlight, 100, 100);   // (20, 20)
  Launch(s, kMissileFlight, 200, 100);  // 3x3 around (40, 20)
  s.mineCount = 2;
  LayMineAt(s, 1, 300, 100);            // circle around (60, 20)
  LayMineAt(s, 2, 200, 300);            // under the homing device's later place
  Launch(s, kTorpedoFlight, 750, 400);  // under the submarine
  Launch(s, kWarheadFlight, 500, 100);  // (100, 20)
  Ships({{600, 300}, {700, 300, -1}, {1580, 300}, {800, 20}, {900, 680}});
  s.targetIdx = 2;
  At(3, [&] { Launch(s, kHomingFlight, 200, 100); });  // now under the missile's box
  Run(1, 5);

  struct Case {
    int x, y, colour;
    const char* what;
  };
  const Case cases[] = {
      {20, 20, 31, "homing device"},
      {40, 20, 42, "missile centre, over the homing device"},
      {39, 19, 42, "missile corner"},
      {41, 21, 42, "missile corner"},
      {42, 20, 32, "missile is 3x3"},
      {59, 20, 44, "mine ring"},
      {61, 20, 44, "mine ring"},
      {100, 20, 48, "warhead"},
      {149, 79, 15, "submarine over the torpedo"},
      {150, 80, 15, "submarine"},
      {151, 80, 32, "submarine is 2x2"},
      {119, 59, 4, "ship"},
      {120, 60, 4, "ship"},
      {121, 60, 32, "ship is 2x2"},
      {139, 59, 32, "sunk ship not plotted"},
      {137, 57, 15, "sunk target keeps its frame"},
      {142, 62, 15, "frame corner"},
      {140, 57, 15, "frame edge"},
      {315, 59, 32, "x 1580 is outside the window"},
      {316, 60, 31, "x 1580 leaves the frame alone"},
      {159, 4, 31, "y 20 is outside the window"},
      {160, 3, 0, "y 20 is outside the window"},
      {179, 135, 32, "y 680 is outside the window"},
  };
  for (const Case& c : cases) EXPECT_EQ(Pixel(c.x, c.y), c.colour) << c.what;
}

// A coordinate of 0 is a place like any other: such weapons and mines move with the frame, and
// their markers, off the sea, leave the border alone.
TEST_F(ChartTest, WeaponsAndMinesOnACoordinateOf0MoveWithTheFrame) {
  GameState& s = g.state;
  s.subY = 410;  // the frame moves 10 units north, not at all east
  Launch(s, kTorpedoFlight, 0, 300);
  s.mineCount = 2;
  LayMineAt(s, 1, 0, 300);
  LayMineAt(s, 2, 300, 0);
  Run(1, 3);
  EXPECT_EQ(s.torpedoY, 290);
  EXPECT_EQ(s.mineY[1], 290);
  EXPECT_EQ(s.mineY[2], -10);
  for (int y = 55; y <= 62; ++y) EXPECT_EQ(Pixel(0, y) + Pixel(1, y), 0) << y;
  for (int x = 57; x <= 63; ++x) EXPECT_EQ(Pixel(x, 0) + Pixel(x, 1), 0) << x;
}

TEST(RecentreWorldTest, EverythingInTheWaterMovesWithTheSubmarineWhereverItIs) {
  FakeHost host;
  Game g{host};
  GameState& s = g.state;
  s.subX = 760, s.subY = 390;  // the frame moves by (-10, +10)
  s.shipCount = 2;
  s.shipX[1] = 100, s.shipY[1] = 100, s.shipStatus[1] = -1;  // sunk ships move too
  s.shipX[2] = 0, s.shipY[2] = 0;
  s.shipX[3] = 100, s.shipY[3] = 100;  // beyond the count
  Launch(s, kHomingFlight, 0, 300);
  Launch(s, kWarheadFlight, 300, 0);
  Launch(s, kMissileFlight, 0, 0);  // the torpedo is not in flight
  s.mineCount = 3;
  LayMineAt(s, 1, 0, 300);
  LayMineAt(s, 2, 300, 0);
  LayMineAt(s, 3, 100, 100);
  LayMineAt(s, 4, 100, 100);  // beyond the count
  RecentreWorld(g);

  struct Case {
    float x, y, wantX, wantY;
    const char* what;
  };
  const Case cases[] = {
      {s.subX, s.subY, 750, 400, "submarine"},
      {s.shipX[1], s.shipY[1], 90, 110, "sunk ship"},
      {s.shipX[2], s.shipY[2], -10, 10, "ship at the origin"},
      {s.shipX[3], s.shipY[3], 100, 100, "ship beyond the count"},
      {s.homingX, s.homingY, -10, 310, "weapon with x 0"},
      {s.warheadX, s.warheadY, 290, 10, "weapon with y 0"},
      {s.missileX, s.missileY, -10, 10, "weapon at the origin"},
      {s.torpedoX, s.torpedoY, 0, 0, "weapon not in flight"},
      {s.mineX[1], s.mineY[1], -10, 310, "mine with x 0"},
      {s.mineX[2], s.mineY[2], 290, 10, "mine with y 0"},
      {s.mineX[3], s.mineY[3], 90, 110, "mine"},
      {s.mineX[4], s.mineY[4], 100, 100, "mine beyond the count"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.x, c.wantX) << c.what;
    EXPECT_EQ(c.y, c.wantY) << c.what;
  }
}

TEST(ComputeRangeTest, WholeTensOfMetresWithTheFractionDroppedFirst) {
  FakeHost host;
  Game g{host};
  g.state.subX = 1000, g.state.subY = 200;
  struct Case {
    float dx, dy, metres;
  };
  const Case cases[] = {{15.9f, 0, 150},   {0, -15.9f, 150},   {3, 4, 50},     {0, 0, 0},
                        {-120, 160, 2000}, {199.99f, 0, 1990}, {0.5f, 0.5f, 0}};
  for (const Case& c : cases) {
    g.state.shipX[3] = 1000 + c.dx;
    g.state.shipY[3] = 200 + c.dy;
    ComputeRange(g, 3);
    EXPECT_EQ(g.state.shipRange[3], c.metres) << c.dx << "," << c.dy;
  }
  // An index that names no ship changes nothing.
  g.state.shipRange.fill(7);
  for (float i : {0.0f, -1.0f, 16.0f, std::numeric_limits<float>::quiet_NaN()}) {
    ComputeRange(g, i);
  }
  for (float r : g.state.shipRange) EXPECT_EQ(r, 7);
}

// One press on the chart; the ships' boxes are inclusive, the chart area's bottom strict.
// Markers by the edges are drawn inside the sea area only: the frame stays whole and white,
// the black border black, the information area untouched.
TEST_F(ChartTest, MarkersByTheEdgesStayInsideTheSeaArea) {
  Ships({{300, 21}, {27, 300}, {1579, 679}});
  g.state.targetIdx = 1;
  Launch(g.state, kTorpedoFlight, 5, 300);    // beyond the left edge
  Launch(g.state, kMissileFlight, 800, 677);  // over the bottom edge
  g.state.mineCount = 1;
  LayMineAt(g.state, 1, 1577, 300);  // against the right edge
  std::vector<uint8_t> atEntry;
  At(1, [&] { atEntry = g.screen.pages[0]; });  // before the first markers
  bool frameWhole = true;
  At(4, [&] {
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 320; ++x) {
        const auto at = static_cast<size_t>(y * 320 + x);
        const bool sea = x >= 5 && x <= 315 && y >= 5 && y <= 135;
        if (!sea && g.screen.pages[0][at] != atEntry[at]) frameWhole = false;
      }
    }
  });
  Run(1, 5);
  EXPECT_TRUE(frameWhole);
  EXPECT_EQ(Pixel(57, 6), 15) << "the target's frame inside the sea area";
  EXPECT_EQ(Pixel(5, 60), 4) << "the ship by the left edge";
}

TEST_F(ChartTest, APressOverAShipPicksIt) {
  struct Case {
    std::vector<ShipAt> ships;
    float x, y;
    float target;
    const char* what;
  };
  const Case cases[] = {
      {{{1000, 300}, {500, 300}}, 97, 57, 2, "top-left corner of the box"},
      {{{1000, 300}, {500, 300}}, 102, 62, 2, "bottom-right corner"},
      {{{1000, 300}, {500, 300}}, 96.5f, 60, 1, "half a pixel left"},
      {{{1000, 300}, {500, 300}}, 102.5f, 60, 1, "half a pixel right"},
      {{{1000, 300}, {500, 300}}, 100, 63, 1, "one row below"},
      {{{500, 300}, {505, 300}}, 100, 60, 2, "two ships: the higher index"},
      {{{500, 300}, {505, 300, -1}}, 100, 60, 1, "a sunk ship is not picked"},
      {{{1000, 300}, {1580, 300}}, 314, 60, 2, "outside the window, still pickable"},
      {{{1000, 300}, {500, 20}}, 100, 5, 2, "y 20, still pickable"},
      {{{1000, 300}, {500, 675}}, 100, 136, 2, "above the information area"},
      {{{1000, 300}, {500, 675}}, 100, 137, 1, "the box reaches 137: no pick there"},
  };
  for (const Case& c : cases) {
    script.Clear();
    host.pointer = {};
    Ships(c.ships);
    g.state.targetIdx = 1;
    PressAt(2, c.x, c.y);
    ReleaseAt(3);
    Run(1, 4);
    EXPECT_EQ(g.state.targetIdx, c.target) << c.what;
  }
}

TEST_F(ChartTest, APickMovesTheFrame) {
  Ships({{500, 300}, {1000, 300}});
  PressAt(3, 200, 60);
  Run(3, 5);
  EXPECT_EQ(g.state.targetIdx, 2);
  EXPECT_EQ(Pixel(97, 57), 32) << "the old frame is erased";
  EXPECT_EQ(Pixel(102, 62), 32);
  EXPECT_EQ(Pixel(99, 59), 4) << "the old target's marker stays";
  EXPECT_EQ(Pixel(197, 57), 15) << "the new frame";
}

// A target index that is not a whole number names one ship everywhere: the chart frames the
// ship the read-out describes.
TEST_F(ChartTest, ANonWholeTargetIsTheSameShipOnTheChartAndInTheReadOut) {
  Ships({{500, 300}, {1000, 300}});
  g.state.shipRange[1] = 1000;
  g.state.shipRange[2] = 2000;
  g.state.targetIdx = 1.6f;
  Run(2, 3);
  EXPECT_EQ(Pixel(197, 57), 15) << "ship 2 framed";
  EXPECT_EQ(Pixel(97, 57), 32) << "ship 1 not framed";
  EXPECT_EQ(TargetRangeLine(g.state), "Target Range     2000 meters");
}

TEST_F(ChartTest, APressActsOnceAndNotTheOneThatOpenedTheScreen) {
  Ships({{500, 300}, {1000, 300}, {1200, 300}});
  host.pointer = {400, 60, true};  // held over ship 2 when the screen opens
  std::vector<float> targets;
  for (uint64_t n = 2; n <= 12; n += 2) At(n, [&] { targets.push_back(g.state.targetIdx); });
  PressAt(5, 240, 60);  // over ship 3, still held
  ReleaseAt(7);
  PressAt(9, 240, 60);
  At(11, [&] { host.pointer.x = 400; });  // held while moved onto ship 2
  Run(1, 13);
  EXPECT_EQ(targets, (std::vector<float>{1, 1, 1, 1, 3, 3}));
}

TEST_F(ChartTest, RClearsTheTrailAndBringsTheSubmarineBack) {
  for (char key : {'R', 'r'}) {
    script.Clear();
    g.state.subX = 750, g.state.subY = 400;
    Ships({{500, 300}});
    At(2, [&] {  // what the tick does with streaks on: a red trail, then a move
      FillBox(g.screen, 149, 79, 150, 80, 40);
      g.state.subX = 760, g.state.subY = 405;
    });
    std::vector<int> before;
    At(4, [&] { before = {Pixel(149, 79), Pixel(152, 81), Pixel(99, 59)}; });
    KeyAt(5, key);
    Run(2, 7);
    EXPECT_EQ(before, (std::vector<int>{40, 15, 4})) << key;
    EXPECT_EQ(Pixel(152, 81), 32) << key << ": the old marker is gone";
    EXPECT_EQ(Pixel(149, 79), 15) << key << ": the submarine is back at (150, 80)";
    EXPECT_EQ(Pixel(150, 80), 15) << key;
    EXPECT_EQ(Pixel(99, 59), 32) << key << ": the ship jumped with it";
    EXPECT_EQ(Pixel(97, 58), 4) << key;
    EXPECT_EQ(g.state.shipX[1], 490) << key;
    EXPECT_EQ(g.state.shipY[1], 295) << key;
  }
}

TEST_F(ChartTest, ALostSubmarineEndsTheScreenAtTheNextNewPress) {
  struct Case {
    float damage;
    bool raisedLater;
    bool ends;
  };
  for (const Case c : {Case{99, false, false}, Case{100, false, true}, Case{120, true, true}}) {
    script.Clear();
    g.state.subDamage = c.raisedLater ? 0 : c.damage;
    g.state.voyageEnd = 0;
    host.pointer = {320, 60, true};  // held at entry: not a new press
    if (c.raisedLater) At(4, [&] { g.state.subDamage = c.damage; });
    ReleaseAt(8);
    PressAt(12, 160, 60);
    Run(2, 20);
    EXPECT_EQ(host.passes, c.ends ? 12u : 20u) << c.damage;
    EXPECT_EQ(g.state.voyageEnd, c.ends ? 2 : 0) << c.damage;
    EXPECT_EQ(g.state.chartShown, c.ends ? 1 : 0) << c.damage;
  }
}

// Each panel offers its own boxes only, and only on a new press.
TEST_F(ChartTest, EachPanelOffersItsOwnBoxes) {
  struct Case {
    float panel, x, y;
    float GameState::*field;
    float want;
  };
  const Case cases[] = {
      {1, 230, 160, &GameState::subSpeed, 15}, {1, 50, 178, &GameState::streaks, 1},
      {3, 230, 160, &GameState::subSpeed, 5},  {3, 25, 145, &GameState::diveCtl, 1},
      {3, 44, 186, &GameState::rudder, -1},    {1, 25, 145, &GameState::diveCtl, 0},
      {2, 230, 160, &GameState::subSpeed, 5},
  };
  for (const Case& c : cases) {
    script.Clear();
    host.pointer = {};
    g.state.subSpeed = 5, g.state.streaks = 0, g.state.diveCtl = 0, g.state.rudder = 0;
    PressAt(2, c.x, c.y);
    Run(c.panel, 4);
    EXPECT_EQ(g.state.*c.field, c.want) << "panel " << c.panel << " at " << c.x << "," << c.y;
  }
}

TEST_F(ChartTest, FiringEndsTheAttackScreen) {
  PressAt(3, 50, 190);
  Run(2, 10);
  EXPECT_EQ(host.passes, 3u);
  EXPECT_EQ(g.state.panel, 6);
  EXPECT_EQ(g.state.chartShown, 0);
}

TEST_F(ChartTest, BackFromTheArsenalTheChartIsBuiltAgain) {
  PressAt(3, 150, 180);  // the weapon line
  At(2, [&] { FillBox(g.screen, 10, 10, 20, 20, 77); });
  float panelAfter = 0;
  // Escape at pass 6 leaves the arsenal, the one at 9 the chart.
  At(8, [&] { panelAfter = g.state.panel; });
  KeyAt(9, '\x1b');
  Run(2, 6);
  EXPECT_EQ(panelAfter, 2);
  EXPECT_EQ(Pixel(15, 15), 32) << "the chart was cleared again";
  EXPECT_EQ(g.state.chartShown, 0);
}

// Escape in the arsenal with the pointer resting somewhere and no button down: back on the
// chart the pointer last read in the arsenal neither fires nor picks a ship; a new press does.
TEST_F(ChartTest, BackFromTheArsenalOnlyANewPressActs) {
  struct Case {
    const char* restingOver;
    float x, y;
  };
  for (const Case& c : {Case{"Fire Weapon", 50, 190}, Case{"ship 2", 100, 60}}) {
    script.Clear();
    host.pointer = {};
    g.state.weaponName = "Torpedo";
    g.state.torpedoes = 999;
    g.state.targetIdx = 1;
    Ships({{250, 300}, {500, 300}});
    PressAt(3, 150, 180);  // the weapon line opens the arsenal
    ReleaseAt(4);
    At(5, [this, c] { host.pointer = {static_cast<int>(2 * c.x), static_cast<int>(c.y)}; });
    KeyAt(7, '\x1b');  // leaves the arsenal
    g.state.torpedoX = g.state.torpedoY = 0;
    float torpedoBack = -1, panelBack = 0, targetBack = 0;
    At(29, [&] {
      torpedoBack = g.state.torpedoX;  // set at launch, before the animation
      panelBack = g.state.panel;
      targetBack = g.state.targetIdx;
    });
    PressAt(30, 50, 190);  // a new press on "Fire Weapon"
    Run(2, 1900);
    EXPECT_EQ(torpedoBack, 0) << c.restingOver << ": nothing was launched";
    EXPECT_EQ(panelBack, 2) << c.restingOver << ": the chart stayed open";
    EXPECT_EQ(targetBack, 1) << c.restingOver;
    EXPECT_EQ(g.state.panel, 6) << c.restingOver << ": the new press fired and ended it";
    EXPECT_EQ(g.state.torpedoes, 998) << c.restingOver;
  }
}

}  // namespace
}  // namespace tw
