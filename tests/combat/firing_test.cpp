// Firing: the stock and depth checks, where each weapon starts, the warhead's aiming arrow,
// the held clock tick, and the launch animation with its stock keeping.
#include "combat/firing.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/rounding.h"
#include "display/pixels.h"
#include "fake_host.h"
#include "game/chart_view.h"
#include "game/game.h"
#include "input/events.h"
#include "screen_fixture.h"
#include "sea/chart.h"

namespace tw {
namespace {

using test::At;
using test::CountColour;

// A tick handler that only counts its runs.
void CountTick(Game& game) {
  game.state.moveTick += 1;
}

std::array<float, 5> Stocks(const GameState& s) {
  return {s.warheads, s.mines, s.torpedoes, s.missiles, s.homingDevices};
}

// Input is scripted against host passes: PointAt, Press, Release and EscapeAt queue a change for
// pass n, then Fire runs the firing to its end in one call. Queue the input before Fire, because
// the test gets control back only when that call returns.
class FiringTest : public test::ScreenTest {
 protected:
  FiringTest() : ScreenTest(kPassLimit) { NewQuest(); }

  // Stocks 10, 20, 999, 2, 10; the submarine at (750, 400), on the chart at (150, 80). A black
  // screen, the pointer up in the middle, no script.
  void NewQuest() {
    // The state, screen, pointer, pass count, quit flag and script are renewed. The timer binding,
    // the random generator and the mouse visibility live outside GameState and carry over from one
    // case to the next.
    g.state = GameState{};
    LoadNewQuestDefaults(g.state);
    FillBox(g.screen, 0, 0, 319, 199, 0);
    host.pointer = PointerSample{};
    // Pass numbers given to Press, Release and the like count from here, so this zero must come
    // before a case queues its script.
    host.passes = 0;
    host.quit.reset();
    script.Clear();
  }
  // Screen pixels; the driver counts two units a pixel.
  void PointAt(uint64_t n, double x) {
    AtPass(n, [this, x] { host.pointer.x = static_cast<int>(2 * x); });
  }
  void Press(uint64_t n) {
    AtPass(n, [this] { host.pointer.left = true; });
  }
  void Release(uint64_t n) {
    AtPass(n, [this] { host.pointer.left = false; });
  }
  void EscapeAt(uint64_t n) {
    AtPass(n, [this] { host.Type('\x1b'); });
  }
  void Fire(const std::string& weapon) {
    g.state.weaponName = weapon;
    FireWeapon(g);
  }
  void RunTheTimer() {
    BindTimer(g, 1, CountTick);
    SetTimer(g, EventState::On);
  }
  // Colour 104 is the animation's water, which reaches the corner pixel. The tests using this
  // start from screens of other colours, so seeing it there means a launch was played.
  bool LaunchShown() const { return At(g.screen, 0, 0) == 104; }

  static constexpr uint64_t kPassLimit = 20000;
};

TEST_F(FiringTest, WithNoStockNothingHappensAtAll) {
  struct Case {
    const char* weapon;
    float GameState::*stock;  // emptied first, unless null
  };
  const Case cases[] = {{"Warhead", &GameState::warheads},
                        {"Mine", &GameState::mines},
                        {"Torpedo", &GameState::torpedoes},
                        {"Missile", &GameState::missiles},
                        {"Homing", &GameState::homingDevices},
                        {"Nuke", nullptr},
                        {"torpedo", nullptr},
                        {"", nullptr}};
  for (const Case& c : cases) {
    NewQuest();
    if (c.stock) g.state.*c.stock = 0;
    FillBox(g.screen, 0, 0, 319, 199, 32);
    const std::vector<uint8_t> screen = g.screen.pages[0];
    const std::array<float, 5> stocks = Stocks(g.state);
    host.passes = 0;
    Fire(c.weapon);
    EXPECT_EQ(host.passes, 0u) << c.weapon << ": no aiming, no animation";
    EXPECT_EQ(g.screen.pages[0], screen) << c.weapon;
    EXPECT_EQ(Stocks(g.state), stocks) << c.weapon;
    EXPECT_EQ(g.state.missileX + g.state.homingX + g.state.torpedoX + g.state.warheadX, 0)
        << c.weapon;
    EXPECT_EQ(g.state.mineCount, 0) << c.weapon;
    EXPECT_EQ(g.mouse.visibility, 0) << c.weapon << ": the pointer is left alone";
  }
}

TEST_F(FiringTest, MinesAreLaidOnlyAtFiftyFiveMetresOrShallower) {
  // 55 still lays a mine and 55.5 does not, which pins the depth comparison as inclusive.
  for (auto [depth, laid] : {std::pair{0.0f, true}, std::pair{55.0f, true}, std::pair{55.5f, false},
                             std::pair{60.0f, false}}) {
    NewQuest();
    g.state.subDepth = depth;
    g.state.subX = 700;
    g.state.subY = 380;
    Fire("Mine");
    EXPECT_EQ(g.state.mineCount, laid ? 1 : 0) << depth;
    EXPECT_EQ(g.state.mineX[1], laid ? 700 : 0) << depth;
    EXPECT_EQ(g.state.mineY[1], laid ? 380 : 0) << depth;
    EXPECT_EQ(g.state.mines, laid ? 19 : 20) << depth;
    EXPECT_EQ(LaunchShown(), laid) << depth;
  }
}

TEST_F(FiringTest, MinesAccumulateUntilTheLegsSlotsAreUsedUp) {
  g.state.subX = 700;
  Fire("Mine");
  g.state.subX = 710;
  Fire("Mine");
  EXPECT_EQ(g.state.mineCount, 2);
  EXPECT_EQ(g.state.mineX[1], 700);
  EXPECT_EQ(g.state.mineX[2], 710);

  // Play never gets here; a mine beyond the last slot is not laid and not taken off stock.
  g.state.mineCount = 35;
  // Some stock is left on purpose, so the refusal has to come from the full slots.
  g.state.mines = 5;
  Fire("Mine");
  EXPECT_EQ(g.state.mineCount, 35);
  EXPECT_EQ(g.state.mines, 5);
}

TEST_F(FiringTest, EachWeaponLeavesFromTheSubmarineAndOneUnitIsTaken) {
  // Pointers to members let one loop set and read a different position and stock for each weapon.
  // Torpedo appears twice because the last unit, 1 going to 0, must be fireable just as one of 999
  // is.
  struct Case {
    const char* weapon;
    float GameState::*x;
    float GameState::*y;
    float GameState::*stock;
    float before, after;
  };
  const Case cases[] = {
      {"Missile", &GameState::missileX, &GameState::missileY, &GameState::missiles, 2, 1},
      {"Homing", &GameState::homingX, &GameState::homingY, &GameState::homingDevices, 10, 9},
      {"Torpedo", &GameState::torpedoX, &GameState::torpedoY, &GameState::torpedoes, 999, 998},
      {"Torpedo", &GameState::torpedoX, &GameState::torpedoY, &GameState::torpedoes, 1, 0},
  };
  for (const Case& c : cases) {
    NewQuest();
    g.state.subX = 700;
    g.state.subY = 380;
    g.state.*c.x = 900;  // one of the kind still in flight: it starts afresh
    g.state.*c.y = 300;
    g.state.*c.stock = c.before;
    Fire(c.weapon);
    EXPECT_EQ(g.state.*c.x, 700) << c.weapon;
    EXPECT_EQ(g.state.*c.y, 380) << c.weapon;
    EXPECT_EQ(g.state.*c.stock, c.after) << c.weapon;
    EXPECT_EQ(g.mouse.visibility, 0) << c.weapon << ": the pointer shows again";
  }
}

TEST_F(FiringTest, TheTorpedosStraightRunIsTwoDrawsXFirst) {
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    NewQuest();
    g.rng.Seed(seed);
    // A second generator with the same seed replays the draws made while firing. The values match
    // only if the torpedo's two draws come first and x is taken before y, so an extra draw ahead
    // of them in the firing code breaks this test.
    Random same;
    same.Seed(seed);
    // For draws from 0 up to 1 the result is -10, -5, 0 or 5. A draw of 0.6 gives 2.4, cut to 2,
    // and 2 * 5 - 10 = 0.
    const float dx = static_cast<float>(Int(same.Next() * 4)) * 5 - 10;
    const float dy = static_cast<float>(Int(same.Next() * 4)) * 5 - 10;
    Fire("Torpedo");
    EXPECT_EQ(g.state.torpedoDX, dx) << seed;
    EXPECT_EQ(g.state.torpedoDY, dy) << seed;
  }
}

TEST_F(FiringTest, TheLaunchPlaysTwelveFramesAndTakesOneUnitOfTheNamedWeapon) {
  struct Case {
    const char* weapon;
    std::array<float, 5> after;
  };
  const Case cases[] = {{"Warhead", {9, 20, 999, 2, 10}},  {"Mine", {10, 19, 999, 2, 10}},
                        {"Torpedo", {10, 20, 998, 2, 10}}, {"Missile", {10, 20, 999, 1, 10}},
                        {"Homing", {10, 20, 999, 2, 9}},   {"Nuke", {10, 20, 999, 2, 10}}};
  for (const Case& c : cases) {
    NewQuest();
    g.state.weaponName = c.weapon;
    const uint64_t start = host.Millis();
    // Called directly, without going through FireWeapon, so the name alone decides which stock
    // loses a unit. "Nuke" matches none, yet the animation still plays at full length.
    ShowLaunch(g);
    EXPECT_EQ(Stocks(g.state), c.after) << c.weapon;
    // Twelve waits of 0.05 s on a clock that steps every 55 ms.
    const uint64_t took = host.Millis() - start;
    EXPECT_GE(took, 12u * 50) << c.weapon;
    // The upper bound allows each wait two 55 ms clock steps and one spare millisecond: 12 * 111 =
    // 1332 ms, against at least 600 ms for the waits themselves.
    EXPECT_LE(took, 12u * 111) << c.weapon;
  }
  // NewQuest blackens the screen before each case, so these counts see the last animation alone.
  // Of the 320 * 200 = 64000 pixels, more than 60000 must be water.
  EXPECT_EQ(CountColour(g.screen, 7), 0) << "each frame's hull is wiped";
  EXPECT_GT(CountColour(g.screen, 30), 0) << "bubbles";
  EXPECT_GT(CountColour(g.screen, 104), 60000) << "water";
}

TEST_F(FiringTest, TheClockTickWaitsForTheLaunchAndRunsOnceAfterwards) {
  RunTheTimer();
  host.AdvanceTo(5000);  // a tick is due
  g.state.weaponName = "Missile";
  ShowLaunch(g);
  EXPECT_EQ(g.state.moveTick, 0) << "the animation has no delivery points";
  DeliverEvents(g);
  EXPECT_EQ(g.state.moveTick, 1) << "the tick that fell due runs right after";

  // Aiming a warhead for three seconds, then firing or giving up.
  for (bool escape : {false, true}) {
    // The reset puts moveTick back to 0 but leaves the timer armed, because the binding is kept in
    // g.events and not in the state.
    NewQuest();
    if (escape) {
      EscapeAt(3000);
    } else {
      Press(3000);
    }
    // The weapon is not named here, so it is the one LoadNewQuestDefaults selects. That has to be
    // the warhead for the aiming to take place.
    FireWeapon(g);
    EXPECT_EQ(g.state.moveTick, 0) << escape;
    EXPECT_EQ(g.events.timer.state, EventState::On) << escape;
    DeliverEvents(g);
    EXPECT_EQ(g.state.moveTick, 1) << escape << ": one tick, not three";
  }
}

TEST_F(FiringTest, EscapeWhileAimingTheWarheadChangesNothing) {
  // Puts a warhead in flight with values a new launch would replace by 750, 400 and a tick count
  // of 0. Finding 900, 300 and 42 afterwards shows that an abandoned shot leaves the old flight
  // alone.
  Launch(g.state, kWarheadFlight, 900, 300);
  g.state.warheadTicks = 42;
  EscapeAt(50);
  Fire("Warhead");
  EXPECT_EQ(g.state.warheads, 10);
  EXPECT_EQ(g.state.warheadX, 900);
  EXPECT_EQ(g.state.warheadY, 300);
  EXPECT_EQ(g.state.warheadTicks, 42);
  EXPECT_FALSE(LaunchShown());
  EXPECT_EQ(host.passes, 50u);
}

TEST_F(FiringTest, TheClickThatOpenedFiringDoesNotLaunchTheWarhead) {
  struct Case {
    const char* what;
    bool downAtStart;
    uint64_t release, press;  // 0: never
    uint64_t firedAt;         // 0: not fired (Escape at pass 500)
  };
  // The button must be seen up before a press counts. In the second case it is down until pass 100
  // and pressed again at 200, so the launch shows at 201. In the third it is never pressed again,
  // and Escape at 500 ends the aiming with all 10 warheads left.
  const Case cases[] = {
      {"held throughout", true, 0, 0, 0},
      {"released, pressed again", true, 100, 200, 200},
      {"held, released, never pressed", true, 100, 0, 0},
      {"up at the start, then pressed", false, 0, 50, 50},
  };
  for (const Case& c : cases) {
    NewQuest();
    // 320 driver units are pixel 160, the middle of the screen, where the arrow does not turn.
    host.pointer = PointerSample{320, 100, c.downAtStart, false};
    uint64_t launchSeen = 0;
    script.EveryPass([&] {
      if (launchSeen == 0 && LaunchShown()) launchSeen = host.passes;
    });
    if (c.release) Release(c.release);
    if (c.press) Press(c.press);
    EscapeAt(500);
    Fire("Warhead");
    EXPECT_EQ(g.state.warheads, c.firedAt ? 9 : 10) << c.what;
    // The animation's first wait is the pass after the click.
    EXPECT_EQ(launchSeen, c.firedAt ? c.firedAt + 1 : 0) << c.what;
  }
}

TEST_F(FiringTest, TheArrowFirstPointsEastAndAnUnturnedWarheadRunsEast) {
  g.state.warheadTicks = 57;
  std::vector<int> arrowRow, aboveRow;
  // Copies two rows while the aiming still runs, because the animation after the click paints over
  // the arrow. Columns 150 to 226 make 77 samples, of which the first 76 are the shaft.
  AtPass(2, [&] {  // the pass after the first step
    for (int x = 150; x <= 226; ++x) arrowRow.push_back(At(g.screen, x, 80));
    for (int x = 150; x <= 226; ++x) aboveRow.push_back(At(g.screen, x, 60));
  });
  Press(10);
  Fire("Warhead");
  // A 75-pixel shaft east from the submarine at (150, 80).
  EXPECT_EQ(std::vector<int>(arrowRow.begin(), arrowRow.begin() + 76), std::vector<int>(76, 31));
  EXPECT_EQ(aboveRow, std::vector<int>(77, 0));
  EXPECT_FLOAT_EQ(g.state.warheadDX, 89.0f / 6);
  EXPECT_EQ(g.state.warheadDY, 0);
  EXPECT_EQ(g.state.warheadX, 750);
  EXPECT_EQ(g.state.warheadY, 400);
  EXPECT_EQ(g.state.warheadTicks, 0);
  EXPECT_EQ(g.state.warheads, 9);
}

TEST_F(FiringTest, TheArrowTurnsAtTheEdgesAndWrapsRound) {
  // The pointer's screen x for a run of aiming steps; 260 turns clockwise, 60
  // counter-clockwise, 0.05 degree a step.
  struct Run {
    double x;
    int steps;
  };
  struct Case {
    const char* what;
    std::vector<Run> runs;
    float sx, sy;  // six times warheadDX, warheadDY
  };
  // In the two one-second cases the expected pairs are angles cut to whole degrees. At 310.05,
  // 310.05 - 270 = 40.05 gives 40 and 360 - 310.05 = 49.95 gives 49; at 50.05, 90 - 50.05 = 39.95
  // gives 39. Screen y grows downward, so northward speeds are negative.
  const Case cases[] = {
      {"no turn", {{160, 5}}, 89, 0},
      {"250 and 70 are not edges", {{250, 1000}, {70, 1000}}, 89, 0},
      {"at the edge from the start: -0.05, not 0.1", {{260, 1}}, 90, 0},
      {"below 0 wraps to 360", {{260, 2}}, 89, 0},
      {"above 360 wraps to 0", {{260, 1}, {60, 2}}, 89, 0},
      {"a second clockwise: to 310.05", {{260, 1000}}, 40, 49},
      {"a second counter-clockwise: to 50.05", {{160, 1}, {60, 999}}, 39, -50},
      {"north", {{160, 1}, {60, 1797}}, 0, -89},
      {"west: the later rule wins at 179.95", {{160, 1}, {60, 3597}}, -90, 0},
      {"south: the later rule wins at 269.95", {{260, 1802}}, 0, 89},
  };
  for (const Case& c : cases) {
    NewQuest();
    // For {160, 1}, {60, 999} the pointer goes to 160 at pass 1 and to 60 at pass 2. Then n is 1 +
    // 1 + 999 = 1001, where it returns to the middle, and the click follows at 1002. One step more
    // or less shifts the angle by 0.05 degree, enough to alter some results.
    uint64_t n = 1;  // the first step of the run
    for (const Run& r : c.runs) {
      PointAt(n, r.x);
      n += static_cast<uint64_t>(r.steps);
    }
    PointAt(n, 160);  // a step with the button up, then the click
    Press(n + 1);
    Fire("Warhead");
    EXPECT_FLOAT_EQ(g.state.warheadDX * 6, c.sx) << c.what;
    EXPECT_FLOAT_EQ(g.state.warheadDY * 6, c.sy) << c.what;
  }
}

TEST_F(FiringTest, ShipMarksTheArrowCrossesAreRedrawn) {
  FillBox(g.screen, 0, 0, 319, 199, 32);
  g.state.shipCount = 3;
  // The chart shows five units to the pixel, so x 1000, 900 and 1590 fall on columns 200, 180 and
  // 318, all on row 80. The arrow covers columns 150 to 225 and crosses the first two.
  const std::array<std::array<float, 3>, 3> ships = {{
      {1000, 400, 0},  // afloat, on the arrow at (200, 80)
      {900, 400, -1},  // sunk, at (180, 80)
      {1590, 400, 0},  // beyond the visible chart
  }};
  for (size_t j = 0; j < ships.size(); ++j) {
    g.state.shipX[j + 1] = ships[j][0];
    g.state.shipY[j + 1] = ships[j][1];
    g.state.shipStatus[j + 1] = ships[j][2];
  }
  EscapeAt(3);
  Fire("Warhead");
  for (auto [x, y] :
       {std::pair{199, 79}, std::pair{200, 79}, std::pair{199, 80}, std::pair{200, 80}}) {
    EXPECT_EQ(At(g.screen, x, y), 4) << x << "," << y;
  }
  EXPECT_EQ(At(g.screen, 180, 80), 31);
  EXPECT_EQ(At(g.screen, 317, 80), 32);
  // One 2 by 2 mark in total, so neither the sunk ship nor the one off the chart was drawn.
  EXPECT_EQ(CountColour(g.screen, 4), 4);
}

TEST_F(FiringTest, TheArrowStaysInsideTheChartsSeaArea) {
  FillBox(g.screen, 0, 137, 319, 199, 26);  // the information area
  DrawChart(g, 1);
  // The submarine is at pixel (300, 128), so a 75-pixel shaft would end at column 375, well past
  // the last sea column, 315.
  g.state.subX = 1500;  // by the right edge: the arrow east would cross the frame
  g.state.subY = 640;   // and its barbs reach down past the bottom edge
  const std::vector<uint8_t> before = g.screen.pages[0];
  EscapeAt(3);
  Fire("Warhead");
  int changedOutside = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const auto at = static_cast<size_t>(y * 320 + x);
      const bool sea = x >= 5 && x <= 315 && y >= 5 && y <= 135;
      if (!sea && g.screen.pages[0][at] != before[at]) ++changedOutside;
    }
  }
  EXPECT_EQ(changedOutside, 0);
  EXPECT_EQ(At(g.screen, 310, 128), 31) << "the arrow is drawn inside";
}

TEST_F(FiringTest, AWarheadFiredFromTheAttackPanelNeedsASecondClick) {
  // The click on "Fire Weapon" at (50, 190) is still down when the aiming starts.
  PointAt(5, 50);
  AtPass(5, [this] { host.pointer.y = 190; });
  Press(5);
  // Column 50 counts as the left edge and would turn the arrow, so the pointer goes to the middle
  // while the button is still down.
  PointAt(10, 160);
  Release(20);
  Press(30);
  EscapeAt(5000);  // only if the chart stayed open
  ChartScreen(g, 2);
  EXPECT_EQ(g.state.panel, 6);
  EXPECT_EQ(g.state.chartShown, 0);
  EXPECT_EQ(g.state.warheads, 9);
  EXPECT_EQ(g.state.warheadX, 750);
  EXPECT_LT(host.passes, 5000u);
  EXPECT_EQ(g.mouse.visibility, 0);
}

}  // namespace
}  // namespace tw
