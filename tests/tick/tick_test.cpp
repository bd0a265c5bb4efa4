// The tick's motion: submarine steps, depth control, rudder, ship intervals and hunting, the
// recentring of the chart, the end of a leg and what the tick erases on the chart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "case_names.h"
#include "game/chart_view.h"
#include "tick/tick_fixture.h"

namespace tw {
namespace {

using TickMotionTest = TickTest;

// 'x' for each tick in which the value changed, '.' otherwise.
template <typename Read>
std::string MovePattern(TickTest& t, int ticks, Read read) {
  std::string pattern;
  for (int i = 0; i < ticks; ++i) {
    // The reader is called again after the tick, so it must look at the live state and not at a
    // copied value.
    const float before = read();
    t.Ticks(1);
    pattern += read() != before ? 'x' : '.';
  }
  return pattern;
}

// The knots only label a failure; moveEvery is what sets the pace. The pattern must be 15
// characters long, one for each tick run.
struct SubSpeedCase : test::Case<SubSpeedCase> {
  float knots;
  float moveEvery;
  const char* pattern;
};

class SubmarineSpeedTest : public TickTest, public ::testing::WithParamInterface<SubSpeedCase> {};

TEST_P(SubmarineSpeedTest, StepsFiveUnitsOnItsTicks) {
  const SubSpeedCase& c = GetParam();
  s.moveEvery = c.moveEvery;
  s.subHeading = 4;  // east
  const float startX = s.subX;
  // Fifteen ticks hold whole cycles of 1, 3 and 5, so each pattern ends on a move.
  EXPECT_EQ(MovePattern(*this, 15, [&] { return s.subX; }), c.pattern) << c.knots << " knots";
  // Counts the expected moves and checks the distance from them: the 10 knot pattern has five, so
  // x must grow by 25. This catches a step of the wrong size, which the pattern alone would not
  // show.
  const auto steps = std::count(c.pattern, c.pattern + 15, 'x');
  EXPECT_EQ(s.subX, startX + 5.0f * static_cast<float>(steps));
  EXPECT_EQ(s.subY, 400);
}

INSTANTIATE_TEST_SUITE_P(Knots, SubmarineSpeedTest,
                         ::testing::Values(SubSpeedCase{"at 15 knots", 15, 1, "xxxxxxxxxxxxxxx"},
                                           SubSpeedCase{"at 10 knots", 10, 3, "..x..x..x..x..x"},
                                           SubSpeedCase{"at 5 knots", 5, 5, "....x....x....x"},
                                           SubSpeedCase{"at 0 knots", 0, -1, "..............."}),
                         test::CaseNames());

// A ship has no interval of its own in the state; its speed decides on which ticks of a shared
// cycle of five it moves.
struct ShipSpeedCase : test::Case<ShipSpeedCase> {
  float knots;
  const char* pattern;
};

class ShipIntervalTest : public TickTest, public ::testing::WithParamInterface<ShipSpeedCase> {};

TEST_P(ShipIntervalTest, MovesOnItsTicksOfEachFive) {
  const ShipSpeedCase& c = GetParam();
  PlaceShip(1, 300, 200, 1, c.knots, 4);
  // Ten ticks are two cycles, so the pattern must repeat after the fifth. A ship at 10 knots moves
  // on the last three ticks of each.
  EXPECT_EQ(MovePattern(*this, 10, [&] { return s.shipX[1]; }), c.pattern) << c.knots << " knots";
  EXPECT_EQ(s.shipY[1], 200) << "heading east";
}

INSTANTIATE_TEST_SUITE_P(Knots, ShipIntervalTest,
                         ::testing::Values(ShipSpeedCase{"at 5 knots", 5, "....x....x"},
                                           ShipSpeedCase{"at 10 knots", 10, "..xxx..xxx"},
                                           ShipSpeedCase{"at 15 knots", 15, "xxxxxxxxxx"}),
                         test::CaseNames());

// The submarine stays at 750, 400 and the ship starts at x 300, so x always closes eastward. dx
// and dy are the expected change in one tick.
struct HuntCase : test::Case<HuntCase> {
  float type;
  float y;        // the submarine is at y 400
  float heading;  // kept on a level axis
  float dx;
  float dy;
};

class HuntingTest : public TickTest, public ::testing::WithParamInterface<HuntCase> {};

TEST_P(HuntingTest, ClosesOnTheSubmarineAtItsHuntingSpeed) {
  const HuntCase& c = GetParam();
  // Gives 30, 25, 20 and 15 knots for types 1 to 4, the same numbers as the ship type table.
  const float huntingSpeed = (7 - c.type) * 5;
  PlaceShip(1, 300, c.y, c.type, huntingSpeed, c.heading);
  // An alert of 1 makes the ship hunt, so its course comes from where the submarine lies.
  s.shipAlert[1] = 1;
  s.shipTick = 4;  // the fifth tick of the cycle: every ship is due
  Ticks(1);
  // A step is 5 units on each axis, and the speed sets how many are taken: three at 30 knots make
  // 15, two at 25 make 10, and 20 or 15 knots give one. On an axis where the ship is already
  // level, the step of its old heading is used instead.
  EXPECT_EQ(s.shipX[1], 300 + c.dx);
  EXPECT_EQ(s.shipY[1], c.y + c.dy);
  EXPECT_EQ(s.shipSpeed[1], huntingSpeed);
}

INSTANTIATE_TEST_SUITE_P(
    Types, HuntingTest,
    ::testing::Values(                                                         // heading 9 is none
        HuntCase{"destroyer north-west of the submarine", 1, 200, 9, 15, 15},  // 30 knots: 3 steps
        HuntCase{"aircraft carrier north-west of the submarine", 2, 200, 9, 10, 10},  // 25: two
        HuntCase{"heavy cruiser south-west of the submarine", 3, 600, 9, 5, -5},  // one, northward
        HuntCase{"tanker north-west of the submarine", 4, 200, 9, 5, 5},          // 15 knots: one
        HuntCase{"destroyer level, heading north", 1, 400, 6, 15, -15},  // north's step, tripled
        HuntCase{"destroyer level, heading east", 1, 400, 4, 15, 0}),    // east has no y step
    test::CaseNames());

TEST_F(TickMotionTest, AShipThatHasJustAttackedFollowsAtFiveKnots) {
  PlaceShip(1, 300, 200, 1, 10, 9);
  // With an alert of 2 the ship still steers for the submarine, but its speed drops from 10 to 5
  // within this tick and it takes a single step.
  s.shipAlert[1] = 2;
  s.shipTick = 4;
  Ticks(1);
  EXPECT_EQ(s.shipSpeed[1], 5);
  EXPECT_EQ(s.shipX[1], 305) << "one step toward the submarine, not three";
  EXPECT_EQ(s.shipY[1], 205);
}

// Headings are direction codes 1..8, south-west round to west; rudder 1 is left, -1 right.
struct RudderCase : test::Case<RudderCase> {
  float heading;
  float rudder;
  float after;
};

class RudderTest : public TickTest, public ::testing::WithParamInterface<RudderCase> {};

// The fixture leaves the submarine stopped, so these cases also show that it turns without making
// way. Left rudder raises the code and right rudder lowers it, with 8 and 1 joined.
TEST_P(RudderTest, TurnsOneCodeATick) {
  const RudderCase& c = GetParam();
  s.subHeading = c.heading;
  s.rudder = c.rudder;
  Ticks(1);
  EXPECT_EQ(s.subHeading, c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, RudderTest,
    ::testing::Values(RudderCase{"west, left rudder, to south-west", 8, 1, 1},
                      RudderCase{"south-west, right rudder, to west", 1, -1, 8},
                      RudderCase{"south-east, left rudder, to east", 3, 1, 4},
                      RudderCase{"south-east, right rudder, to south", 3, -1, 2},
                      RudderCase{"north-east, amidships, to north-east", 5, 0, 5}),
    test::CaseNames());

TEST_F(TickMotionTest, RisingFromFiveMetresSurfacesThenHolds) {
  // One tick changes the depth by 5 m, so this rise ends exactly at the surface.
  s.subDepth = 5;
  s.diveCtl = 1;
  Ticks(1);
  EXPECT_EQ(s.subDepth, 0);
  EXPECT_EQ(s.diveCtl, 1) << "the control returns to hold only on the tick after";
  // This tick starts at depth 0 with the control still up. It must keep the depth from going
  // negative, and it puts the control back to 0.
  Ticks(1);
  EXPECT_EQ(s.subDepth, 0);
  EXPECT_EQ(s.diveCtl, 0);
}

TEST_F(TickMotionTest, DivingHasNoFloorOfItsOwn) {
  // The dive goes on to 500 m and the control stays at -1, so whatever limits the depth must not
  // be looked for in this step.
  s.subDepth = 495;
  s.diveCtl = -1;
  Ticks(1);
  EXPECT_EQ(s.subDepth, 500);
  EXPECT_EQ(s.diveCtl, -1);
}

TEST_F(TickMotionTest, ReachingX1580RecentresTheWorldAtOnce) {
  s.chartShown = 1;
  // The first step leads to 1575 and the second to 1580, where the world is shifted. The distance
  // is 1580 - 750 = 830, and ships and mines must move by the same amount to keep their bearings
  // from the submarine.
  s.subX = 1570;
  s.moveEvery = 1;
  s.subHeading = 4;
  PlaceShip(1, 1000, 300);
  s.mineCount = 1;
  LayMineAt(s, 1, 1200, 500);
  Ticks(1);
  EXPECT_EQ(s.subX, 1575) << "1575 is still on the chart";
  EXPECT_EQ(s.shipX[1], 1000);
  Ticks(1);
  EXPECT_EQ(s.subX, 750);
  EXPECT_EQ(s.subY, 400);
  EXPECT_EQ(s.shipX[1], 1000 - 830) << "the fleet shifts with the frame";
  EXPECT_EQ(s.mineX[1], 1200 - 830);
  // World units are five to a pixel. The ship now lies near pixel 34, 60, well away from this one,
  // so it must show the plain sea colour.
  EXPECT_EQ(GetPixel(g.screen, 100, 100), 32) << "the chart is repainted empty";
}

// A status of -1 is a sunk ship, 0 one that is unhurt and a positive number damage.
struct FleetCase : test::Case<FleetCase> {
  float x1, y1, status1;
  float x2, y2, status2;
  bool ends;
};

class LegEndTest : public TickTest, public ::testing::WithParamInterface<FleetCase> {};

TEST_P(LegEndTest, EndsWhenEveryShipIsSunkOrGone) {
  const FleetCase& c = GetParam();
  s.shipCount = 2;
  PlaceShip(1, c.x1, c.y1);
  PlaceShip(2, c.x2, c.y2);
  s.shipStatus[1] = c.status1;
  s.shipStatus[2] = c.status2;
  // The submarine is set to move on every tick, so an x still at 750 shows that the tick stopped
  // before any motion. On heading 3 an ordinary tick brings it to 755.
  s.moveEvery = 1;
  Ticks(1);
  EXPECT_EQ(s.voyageEnd, c.ends ? 1 : 0) << c.what;
  EXPECT_EQ(s.subX, c.ends ? 750 : 755) << "an ending tick moves nothing";
}

// A ship is gone only when it is past a limit: 1581 is out and 1580 is in, and likewise 19 and 20
// or 681 and 680. Every ship must be sunk or gone, so one afloat inside keeps the leg going,
// however badly damaged.
INSTANTIATE_TEST_SUITE_P(
    Fleets, LegEndTest,
    ::testing::Values(FleetCase{"both sunk", 300, 200, -1, 400, 200, -1, true},
                      FleetCase{"east and north", 1581, 200, 0, 400, 19, 0, true},
                      FleetCase{"west and south", 19, 200, 0, 400, 681, 0, true},
                      FleetCase{"one sunk, one gone", 300, 200, -1, 1600, 200, 0, true},
                      FleetCase{"one afloat inside", 300, 200, 0, 1600, 200, 0, false},
                      FleetCase{"east edge", 1580, 200, 0, 400, 200, -1, false},
                      FleetCase{"west edge", 20, 200, 0, 400, 200, -1, false},
                      FleetCase{"north edge", 300, 20, 0, 400, 200, -1, false},
                      FleetCase{"south edge", 300, 680, 0, 400, 200, -1, false},
                      FleetCase{"damaged, not sunk", 300, 200, 60, 1600, 200, -1, false}),
    test::CaseNames());

// The colour is what the old marker's pixels must show after the tick: 32 for plain sea, 40 for a
// streak and 15 where nothing was painted.
struct TrailCase : test::Case<TrailCase> {
  float chartShown;
  float streaks;
  int colour;
};

class SubmarineTrailTest : public TickTest, public ::testing::WithParamInterface<TrailCase> {};

TEST_P(SubmarineTrailTest, PaintsOverTheOldMarkerWhileTheChartIsShown) {
  const TrailCase& c = GetParam();
  s.chartShown = c.chartShown;
  s.streaks = c.streaks;
  s.moveEvery = 1;
  s.subHeading = 4;
  s.mouseY = 100;  // over the chart: the pointer is put aside and brought back
  MouseInit(g);
  // Stands in for the submarine's marker. World 750, 400 is pixel 150, 80, and a marker covers
  // that pixel and its neighbours to the left and above.
  FillBox(g.screen, 149, 79, 150, 80, 15);
  const int visibility = g.mouse.visibility;
  Ticks(1);
  EXPECT_EQ(GetPixel(g.screen, 149, 79), c.colour);
  EXPECT_EQ(GetPixel(g.screen, 150, 80), c.colour);
  // Hiding and showing the pointer must balance, or it would be lost or stuck after some ticks.
  EXPECT_EQ(g.mouse.visibility, visibility);
}

INSTANTIATE_TEST_SUITE_P(Switches, SubmarineTrailTest,
                         ::testing::Values(TrailCase{"chart shown, streaks off", 1, 0, 32},
                                           TrailCase{"chart shown, streaks on", 1, 1, 40},
                                           TrailCase{"chart not shown, streaks on", 0, 1, 15}),
                         test::CaseNames());

// The target's frame goes although the target itself lies still, while ship 2 loses its marker
// because it moves.
TEST_F(TickMotionTest, AMovingShipErasesItsMarkerAndTheTargetFrame) {
  s.chartShown = 1;
  s.mouseY = 100;
  MouseInit(g);
  const int visibility = g.mouse.visibility;
  s.shipCount = 2;
  // At five units to a pixel this ship is at 60, 40, which the frame below surrounds. Ship 2 at
  // 500, 300 is at 100, 60.
  PlaceShip(1, 300, 200);                 // the target, lying still
  PlaceShip(2, 500, 300, 1, 15, 4);       // moving east every tick
  DrawBox(g.screen, 57, 37, 62, 42, 15);  // ship 1's target frame
  FillBox(g.screen, 99, 59, 100, 60, 4);  // ship 2's marker
  Ticks(1);
  EXPECT_EQ(GetPixel(g.screen, 57, 37), 32);
  EXPECT_EQ(GetPixel(g.screen, 62, 42), 32);
  EXPECT_EQ(GetPixel(g.screen, 99, 59), 32);
  EXPECT_EQ(GetPixel(g.screen, 100, 60), 32);
  EXPECT_EQ(g.mouse.visibility, visibility) << "the pointer is back";
}

TEST_F(TickMotionTest, OffTheChartScreensARecentringPaintsNothing) {
  s.chartShown = 0;  // the control room, the arsenal or the periscope is shown
  // One step of 5 reaches 1580, so the shift happens within the single tick below.
  s.subX = 1575;
  s.moveEvery = 1;
  s.subHeading = 4;
  // A single colour over the whole page makes any painted pixel stand out.
  FillBox(g.screen, 0, 0, 319, 199, 77);
  const std::vector<uint8_t> before = g.screen.pages[0];
  Ticks(1);
  EXPECT_EQ(s.subX, 750) << "the world frame is re-anchored all the same";
  // The result is -530: a shift may carry a ship past the western limit, and its position is not
  // clamped.
  EXPECT_EQ(s.shipX[1], 300 - 830);
  // The pages are compared inside EXPECT_TRUE so that a failure does not print 64,000 bytes twice.
  EXPECT_TRUE(g.screen.pages[0] == before) << "no chart painted over the screen shown";
}

// The pixels of the screen outside the chart's sea area: the frame, the black border and the
// information area below.
std::vector<uint8_t> AroundTheSeaArea(const Screen& screen) {
  std::vector<uint8_t> around;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      // The sea area includes its border pixels, 5 to 315 across and 5 to 135 down. The remaining
      // pixels are collected row by row, so two results can be compared directly.
      const bool sea = x >= 5 && x <= 315 && y >= 5 && y <= 135;
      if (!sea) around.push_back(screen.pages[0][static_cast<size_t>(y * 320 + x)]);
    }
  }
  return around;
}

// The cases are built before any fixture exists, so each brings a function that arranges the sea
// once the test is running.
struct EdgeCase : test::Case<EdgeCase> {
  std::function<void(TickTest&)> place;
};

class EdgeEraseTest : public TickTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(EdgeEraseTest, TheEraseStaysInsideTheSeaArea) {
  s.chartShown = 1;
  FillBox(g.screen, 0, 0, 319, 199, 0);
  FillBox(g.screen, 0, 137, 319, 199, 26);  // the information area
  // The chart is drawn before the case is set up, and the copy is taken after both, so only what
  // the tick itself paints can make a difference.
  DrawChart(g, 1);
  GetParam().place(*this);
  const std::vector<uint8_t> before = AroundTheSeaArea(g.screen);
  Ticks(1);
  EXPECT_TRUE(AroundTheSeaArea(g.screen) == before) << GetParam().what;
}

// Each case puts something where its erase box would cross the border. A target at y 22 is on
// pixel row 4, so its frame reaches above row 5, where the sea begins; a missile at y 720 is on
// row 144, below the last sea row, 135.
INSTANTIATE_TEST_SUITE_P(
    Markers, EdgeEraseTest,
    ::testing::Values(EdgeCase{"the target's frame by the top edge",
                               [](TickTest& test) { test.PlaceShip(1, 300, 22, 1, 15, 6); }},
                      EdgeCase{"a ship's marker by the left edge",
                               [](TickTest& test) {
                                 test.s.shipCount = 2;
                                 // At x 21 the marker is on pixel column 4, already left of the
                                 // sea area, and the ship moves on west during the tick.
                                 test.PlaceShip(2, 21, 300, 1, 15, 8);
                               }},
                      EdgeCase{"a torpedo beyond the chart",
                               [](TickTest& test) {
                                 Launch(test.s, kTorpedoFlight, 10, 300);
                                 test.s.torpedoDX = -5;
                               }},
                      EdgeCase{"a missile over the information area",
                               [](TickTest& test) { Launch(test.s, kMissileFlight, 700, 720); }},
                      EdgeCase{"the submarine's trail at the left edge",
                               [](TickTest& test) {
                                 // World x 25 is pixel column 5, the first of the sea. The marker
                                 // also covers column 4, which the streak must leave alone.
                                 test.s.subX = 25;
                                 test.s.subY = 300;
                                 test.s.moveEvery = 1;
                                 test.s.subHeading = 4;
                                 test.s.streaks = 1;
                               }}),
    test::CaseNames());

}  // namespace
}  // namespace tw
