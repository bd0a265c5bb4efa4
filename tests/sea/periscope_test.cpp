// The sea view (sonar dots, the look sectors, which ship a dot stands for, the range window)
// and the periscope screen's loop driven pass by pass.
#include "sea/periscope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <vector>

#include "base/rounding.h"
#include "display/pixels.h"
#include "display/screen.h"
#include "fake_host.h"
#include "game/game.h"
#include "game/sea_view.h"
#include "input/mouse.h"

namespace tw {
namespace {

using test::At;

// The scene view on the screen.
constexpr int kLeft = 50, kTop = 42, kRight = 269, kBottom = 157;

struct PeriscopeTest : ::testing::Test {
  PeriscopeTest() {
    MouseInit(g);
    ShowMouse(g);
    g.state.subX = 750;
    g.state.subY = 400;
    g.state.lookDir = 2;
    host.onPass = [this](FakeHost& h) {
      if (auto it = script.find(h.passes); it != script.end()) {
        for (auto& act : it->second) act();
      }
      if (h.passes > 2000) h.quit = 1;  // a screen that never ends fails, not hangs
    };
  }

  void Ship(size_t i, float x, float y, float type = 1, float status = 0) {
    g.state.shipCount = std::max(g.state.shipCount, static_cast<float>(i));
    g.state.shipX[i] = x;
    g.state.shipY[i] = y;
    g.state.shipType[i] = type;
    g.state.shipStatus[i] = status;
  }

  // Every colour in the scene view.
  std::set<int> SceneColours() const {
    std::set<int> colours;
    for (int y = kTop; y <= kBottom; ++y) {
      for (int x = kLeft; x <= kRight; ++x) colours.insert(At(g.screen, x, y));
    }
    return colours;
  }
  bool SceneHas(int colour) const { return SceneColours().contains(colour); }
  int LeftmostInScene(int colour) const {
    for (int x = kLeft; x <= kRight; ++x) {
      for (int y = kTop; y <= kBottom; ++y) {
        if (At(g.screen, x, y) == colour) return x;
      }
    }
    return -1;
  }

  // Where the scene shows world point (x, y) of a ship at range R metres.
  static int SceneColumn(float x, float range) {
    const float spread = range / 15;
    return kLeft +
           static_cast<int>(RoundHalfEven((x - (150 - spread)) * 219.0 / (19 + 2 * spread)));
  }
  static int SceneRow(float y, float range) {
    const float spread = range / 15;
    const float top = std::min(110 - spread, 89 + spread);
    return kTop + static_cast<int>(RoundHalfEven((y - top) * 115.0 / std::abs(2 * spread - 21)));
  }

  void OnPass(uint64_t pass, std::function<void()> act) { script[pass].push_back(std::move(act)); }
  void Press(uint64_t pass, int x, int y) {
    OnPass(pass, [this, x, y] { host.pointer = {x * 2, y, true}; });
  }
  void Release(uint64_t pass) {
    OnPass(pass, [this] { host.pointer.left = false; });
  }
  void Run(uint64_t escape = 20) {
    host.passes = 0;
    OnPass(escape, [this] { host.Type('\x1b'); });
    PeriscopeScreen(g);
  }

  FakeHost host;
  Game g{host};
  std::map<uint64_t, std::vector<std::function<void()>>> script;
};

TEST_F(PeriscopeTest, TheViewDrawsScopeAndSceneAndLeavesNoViewOrWindowBehind) {
  g.state.subX = 760;  // re-anchored on (750, 400): the ship moves to (615, 627)
  g.state.subY = 410;
  Ship(1, 625, 637);
  const int visibility = g.mouse.visibility;
  DrawSeaView(g);
  const Screen& s = g.screen;
  EXPECT_EQ(At(s, 150, 170), 32) << "scope";
  EXPECT_EQ(At(s, 144, 165), 104) << "scope outline";
  EXPECT_EQ(At(s, 197, 196), 31) << "outer outline";
  EXPECT_EQ(At(s, 170, 180), 31) << "the submarine";
  EXPECT_EQ(At(s, 165, 190), 4) << "the ship's dot";
  EXPECT_EQ(g.state.scopeX[1], 165);
  EXPECT_EQ(g.state.scopeY[1], 190);
  EXPECT_EQ(At(s, 60, 99), 32) << "sky, row 57";
  EXPECT_EQ(At(s, 60, 100), 1) << "horizon, row 58";
  EXPECT_EQ(At(s, 60, 101), 104) << "sea";
  EXPECT_EQ(At(s, kRight, kBottom), 104);
  EXPECT_EQ(At(s, 49, 100), 0) << "nothing left of the scene";
  EXPECT_EQ(At(s, 60, 158), 0) << "nothing below it";
  EXPECT_FALSE(s.windowOn);
  EXPECT_EQ(s.viewX1, 0);
  EXPECT_EQ(s.viewY2, 199);
  EXPECT_EQ(g.mouse.visibility, visibility);
  EXPECT_EQ(g.events.holdDepth, 0);
}

TEST_F(PeriscopeTest, OnlyShipsInsideTheVisibleWindowGetADotAndOnlyAfloatOnesShowIt) {
  struct Case {
    float x, y, status;
    bool stored, shown;
  };
  const Case cases[] = {
      {615, 627, 0, true, true},
      {615, 627, 12, true, true},  // damaged but afloat
      {615, 627, -1, true, false},
      {21, 100, 0, true, true},
      {20, 627, 0, false, false},  // the window's edges are outside it
      {615, 680, 0, false, false},
      {1580, 400, 0, false, false},
      {std::numeric_limits<float>::quiet_NaN(), 400, 0, false, false},
  };
  for (const Case& c : cases) {
    FillBox(g.screen, 0, 0, 319, 199, 0);
    g.state.scopeX[1] = g.state.scopeY[1] = 99;
    g.state.lookDir = 6;  // a sector that sees none of these
    Ship(1, c.x, c.y, 1, c.status);
    DrawSeaView(g);
    EXPECT_EQ(g.state.scopeX[1] != 99, c.stored) << c.x << "," << c.y;
    if (c.stored) {  // a position that is not a number has no dot to convert
      const int dotX = static_cast<int>(c.x / 30 + 145), dotY = static_cast<int>(c.y / 22 + 162);
      EXPECT_EQ(g.state.scopeX[1], dotX);
      EXPECT_EQ(g.state.scopeY[1], dotY);
      EXPECT_EQ(At(g.screen, dotX, dotY) == 4, c.shown) << c.x << "," << c.y << " " << c.status;
    }
    EXPECT_EQ(test::CountColour(g.screen, 4), c.shown ? 1 : 0) << c.x << "," << c.y;
  }
}

// Ships by the sea area's northern and eastern edges would put their dots on the frames or
// above them, where no drawing clears them: they stay on the scope's edge, where the next
// drawing paints over them, and a look that way still finds them.
TEST_F(PeriscopeTest, DotsOfShipsByTheEdgesStayOnTheScope) {
  struct Case {
    float x, y;
    int dotX, dotY;
    float look;  // a direction whose sector holds the dot, 0 when none does
  };
  const Case cases[] = {
      {750, 21, 170, 165, 6},                            // would be row 162, above the frames
      {750, 43, 170, 165, 6},                            // row 163
      {750, 50, 170, 165, 6},                            // row 164, the outer frame
      {1579, 400, 196, 180, 4},                          // column 197, the outer frame
      {1579, 21, 196, 165, 0},  {21, 679, 145, 192, 0},  // inside already: unchanged
  };
  for (const Case& c : cases) {
    FillBox(g.screen, 0, 0, 319, 199, 0);
    g.state.lookDir = c.look == 0 ? 2 : c.look;
    Ship(1, c.x, c.y);
    DrawSeaView(g);
    EXPECT_EQ(g.state.scopeX[1], c.dotX) << c.x << "," << c.y;
    EXPECT_EQ(g.state.scopeY[1], c.dotY) << c.x << "," << c.y;
    int outside = 0;
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 320; ++x) {
        const bool onScope = x >= 144 && x <= 196 && y >= 165 && y <= 195;
        const bool inScene = x >= kLeft && x <= kRight && y >= kTop && y <= kBottom;
        if (!onScope && !inScene && At(g.screen, x, y) == 4) ++outside;
      }
    }
    EXPECT_EQ(outside, 0) << c.x << "," << c.y;
    EXPECT_EQ(At(g.screen, c.dotX, c.dotY), 4) << c.x << "," << c.y;
    if (c.look != 0) {
      EXPECT_TRUE(SceneHas(2)) << "seen looking that way: " << c.x << "," << c.y;
    }
  }
}

TEST_F(PeriscopeTest, EachLookSectorPlacesTheShipAcrossTheScene) {
  // A Destroyer's stern, 42 units left of its anchor hp, is its leftmost pixel.
  struct Case {
    float look;
    float x, y;  // world position; its dot and range follow
    float hp;
    float range;
  };
  const Case cases[] = {
      {1, 615, 627, 110, 2640},   // dot (165, 190)
      {2, 615, 627, 330, 2640},   // the same dot: neighbouring sectors overlap
      {2, 750, 500, 180, 1000},   // dot (170, 184): dead astern, right of the centre
      {3, 1065, 627, 200, 3880},  // dot (180, 190)
      {4, 1215, 407, 155, 4650},  // dot (185, 180)
      {5, 1065, 187, 200, 3800},  // dot (180, 170)
      {6, 765, 187, 180, 2130},   // dot (170, 170)
      {7, 465, 187, 180, 3550},   // dot (160, 170)
      {8, 315, 407, 140, 4350},   // dot (155, 180)
  };
  for (const Case& c : cases) {
    FillBox(g.screen, 0, 0, 319, 199, 0);
    g.state.lookDir = c.look == 0 ? 2 : c.look;
    Ship(1, c.x, c.y);
    DrawSeaView(g);
    EXPECT_EQ(g.state.shipRange[1], c.range) << "look " << c.look;
    EXPECT_EQ(LeftmostInScene(2), SceneColumn(c.hp - 42, c.range)) << "look " << c.look;
  }
}

TEST_F(PeriscopeTest, ShipsOutsideTheLookSectorOrWithABadLookDirectionAreNotDrawn) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  Ship(1, 615, 627);  // dot (165, 190), seen from SW and S only
  for (float look : {3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 0.0f, 9.0f, 1.5f, nan}) {
    g.state.lookDir = look;
    DrawSeaView(g);
    EXPECT_EQ(SceneColours(), (std::set<int>{1, 32, 104})) << "look " << look;
    EXPECT_EQ(At(g.screen, 165, 190), 4);
  }
}

TEST_F(PeriscopeTest, TheSubmarinesOwnPixelIsNeverTakenForAShip) {
  for (float look = 1; look <= 8; ++look) {
    g.state.lookDir = look;
    Ship(1, 750, 400);      // on top of the submarine: its dot covers the submarine's pixel
    g.state.shipCount = 0;  // ... but with no ships only the submarine is there
    DrawSeaView(g);
    EXPECT_EQ(At(g.screen, 170, 180), 31);
    EXPECT_EQ(SceneColours(), (std::set<int>{1, 32, 104})) << "look " << look;
  }
}

TEST_F(PeriscopeTest, ShipsSharingADotAreDrawnOnceAsTheHigherNumbered) {
  struct Case {
    float type1, type2;
  };
  for (const Case& c : {Case{1, 4}, Case{4, 1}, Case{2, 3}}) {
    FillBox(g.screen, 0, 0, 319, 199, 0);
    g.state.lookDir = 1;
    Ship(1, 615, 627, c.type1);  // both at dot (165, 190)
    Ship(2, 605, 620, c.type2);
    DrawSeaView(g);
    EXPECT_TRUE(SceneHas(3)) << "ship 2's border";
    EXPECT_FALSE(SceneHas(2)) << "ship 1's border, types " << c.type1 << " " << c.type2;
    EXPECT_EQ(g.state.scopeX[1], 165);
    EXPECT_EQ(g.state.scopeX[2], 165);
  }
}

TEST_F(PeriscopeTest, ASunkShipIsDrawnOnlyWhenItOutnumbersAShipAfloatOnItsDot) {
  g.state.lookDir = 1;
  Ship(1, 615, 627, 1, -1);
  DrawSeaView(g);
  EXPECT_EQ(At(g.screen, 165, 190), 32) << "no dot";
  EXPECT_EQ(SceneColours(), (std::set<int>{1, 32, 104}));

  Ship(1, 605, 620, 4, 0);  // afloat on the same dot as the sunk ship 2
  Ship(2, 615, 627, 1, -1);
  DrawSeaView(g);
  EXPECT_TRUE(SceneHas(3)) << "the sunk ship's figure in the afloat ship's place";
  EXPECT_FALSE(SceneHas(2));
}

TEST_F(PeriscopeTest, ShipsAreDrawnInScanOrderSoTheLaterOneLiesOnTop) {
  // Dots (165, 192) and (166, 190) in the SW sector: the scan goes column by column, so the
  // second is drawn later, whichever ship it belongs to, though it lies higher on the scope.
  // Its hull paint (border + 3) then covers its anchor over the other ship's hull.
  for (size_t later : {1u, 2u}) {
    FillBox(g.screen, 0, 0, 319, 199, 0);
    g.state.lookDir = 1;
    Ship(later, 645, 627);      // hp 120, 2500 metres
    Ship(3 - later, 615, 671);  // hp 90, 3020 metres
    DrawSeaView(g);
    const int paint = static_cast<int>(later) + 1 + 3;
    EXPECT_EQ(At(g.screen, SceneColumn(120 + 13, 2500), SceneRow(110, 2500)), paint)
        << "ship " << later << " drawn later";
  }
}

TEST_F(PeriscopeTest, AShipAt160MetresIsStretchedOverTheWholeHeight) {
  g.state.lookDir = 7;
  Ship(1, 734, 400);  // dot (169, 180), hp 170
  DrawSeaView(g);
  ASSERT_EQ(g.state.shipRange[1], 160);
  int rowsWithBorder = 0;
  for (int y = kTop; y <= kBottom; ++y) {
    bool found = false;
    for (int x = kLeft; x <= kRight; ++x) found = found || At(g.screen, x, y) == 2;
    rowsWithBorder += found;
  }
  EXPECT_EQ(rowsWithBorder, kBottom - kTop + 1);
}

// The screen loop.

TEST_F(PeriscopeTest, TheScreenRunsAsPanel4UntilEscape) {
  Ship(1, 615, 627);
  float panelWhileRunning = 0;
  OnPass(5, [&] { panelWhileRunning = g.state.panel; });
  Run(8);
  EXPECT_EQ(host.passes, 8u);
  EXPECT_EQ(panelWhileRunning, 4);
  EXPECT_EQ(g.state.panel, 4) << "the main loop sets it back when it rebuilds its screen";
  EXPECT_EQ(At(g.screen, 1, 0), 1) << "the frame's side bar";
  EXPECT_EQ(At(g.screen, 165, 190), 4) << "the sonar scope";
  EXPECT_TRUE(SceneHas(2)) << "the ship astern";
  EXPECT_EQ(g.mouse.visibility, 0) << "the pointer shows";
}

TEST_F(PeriscopeTest, ALostSubmarineClosesTheScreenWithoutAPress) {
  g.state.subDamage = 100;
  Run();
  EXPECT_EQ(host.passes, 1u);
  EXPECT_EQ(g.state.voyageEnd, 2);
}

TEST_F(PeriscopeTest, AClickActsOnceOnTheBoxUnderThePointer) {
  struct Case {
    int x, y;
    float lookDir, rudder;
  };
  const Case cases[] = {
      {27, 182, 3, 0},   // turn the periscope left
      {299, 182, 1, 0},  // ... and right
      {223, 10, 2, 1},   // left rudder
      {296, 10, 2, -1},  // right rudder
      {18, 182, 2, 0},   // on the edge of the left-turn box: outside
      {160, 100, 2, 0},  // the scene is no button
  };
  for (const Case& c : cases) {
    g.state.lookDir = 2;
    g.state.rudder = 0;
    script.clear();
    host.pointer = {};
    Press(3, c.x, c.y);  // held for four passes
    Release(7);
    Run(10);
    EXPECT_EQ(g.state.lookDir, c.lookDir) << c.x << "," << c.y;
    EXPECT_EQ(g.state.rudder, c.rudder) << c.x << "," << c.y;
  }
}

TEST_F(PeriscopeTest, TheButtonHeldWhenTheScreenOpensDoesNothingUntilReleased) {
  host.pointer = {27 * 2, 182, true};
  Release(4);
  Press(6, 27, 182);
  Run(10);
  EXPECT_EQ(g.state.lookDir, 3) << "only the second press turns the periscope";
}

TEST_F(PeriscopeTest, TurningThePeriscopeRedrawsTheScene) {
  g.state.lookDir = 3;  // SE: the ship astern-to-port is out of sight
  Ship(1, 615, 627);
  bool seenBefore = true;
  OnPass(2, [&] { seenBefore = SceneHas(2); });
  Press(3, 299, 182);  // right, to S
  Release(4);
  Run(6);
  EXPECT_FALSE(seenBefore);
  EXPECT_EQ(g.state.lookDir, 2);
  EXPECT_TRUE(SceneHas(2));
  EXPECT_EQ(At(g.screen, 70, 11), 31) << "the Looking dial points south";
}

}  // namespace
}  // namespace tw
