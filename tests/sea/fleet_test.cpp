// The convoy set-up: the order of its draws, the quarters' headings, the escorts around the
// lead ship, and that no source of numbers can make it hang.
#include "sea/fleet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "fake_host.h"
#include "game/game.h"

namespace tw {
namespace {

struct FleetTest : ::testing::Test {
  FleetTest() {
    g.state.subX = 750;
    g.state.subY = 400;
  }
  // What the previous leg left behind, so that the set-up must clear it.
  void LeaveLastLegBehind() {
    GameState& s = g.state;
    for (size_t k = 1; k <= kLastMine; ++k) s.mineX[k] = s.mineY[k] = 33;
    s.mineCount = 12;
    s.targetIdx = 4;
    for (size_t i = 1; i <= kLastShip; ++i) {
      s.shipX[i] = s.shipY[i] = 12345;
      s.shipStatus[i] = -1;
      s.shipAlert[i] = 2;
    }
  }
  FakeHost host;
  Game g{host};
};

TEST(LeadHeadingTest, EachQuarterHeadsBackTowardTheMiddle) {
  struct Case {
    float x, y, r, heading;
  };
  // The splits: x 770 is west and 775 east, y 320 north and 325 south.
  const Case cases[] = {
      {770, 320, 0, 2},       {770, 320, 0.5f, 3},    {100, 100, 0.99f, 4},   // north-west
      {770, 325, 0, 4},       {770, 325, 0.5f, 5},    {100, 570, 0.99f, 6},   // south-west
      {775, 320, 0, 1},       {775, 320, 0.5f, 2},    {1470, 100, 0.99f, 8},  // north-east: 3 -> 8
      {775, 325, 0, 6},       {775, 325, 0.5f, 7},    {1470, 570, 0.99f, 8},  // south-east
      {775, 320, 0.6666f, 2}, {775, 320, 0.6667f, 8},  // the north-east third
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LeadHeading(c.x, c.y, c.r), c.heading) << c.x << "," << c.y << " r " << c.r;
  }
}

// A scripted source: every value is used in the documented order, none is left over.
TEST_F(FleetTest, TheDrawsAreTakenInTheirOrder) {
  LeaveLastLegBehind();
  const std::vector<float> script = {
      0.7f,  0.5f,                  // day; three ships
      0.5f,  0.5f,                  // lead at (785, 335): 730 m away, drawn again
      0.9f,  0.1f,                  // lead at (1335, 145): far enough
      0.3f,  0.9f,   0.8f,          // carrier at 20 knots, north-east: 3 becomes west (8)
      0.0f,  0.999f, 0.0f,  0.99f,  // ship 2 at (1385, 100), destroyer at 25 knots
      0.0f,  0.999f, 0.6f,  0.1f,   // ship 3 on ship 2's place: drawn again
      0.5f,  0.5f,   0.2f,  0.2f,   // ... on the lead ship's place: drawn again
      0.26f, 0.74f,  0.76f, 0.5f,   // ... at (1360, 125), tanker at 10 knots
  };
  size_t used = 0;
  SetUpFleet(g, [&] { return used < script.size() ? script[used++] : (++used, 0.0f); });
  EXPECT_EQ(used, script.size());

  const GameState& s = g.state;
  EXPECT_EQ(s.timeOfDay, 2);
  EXPECT_EQ(s.shipCount, 3);
  EXPECT_EQ(s.targetIdx, 1);
  EXPECT_EQ(s.mineCount, 0);
  for (size_t k = 1; k <= kLastMine; ++k) EXPECT_EQ(s.mineX[k] + s.mineY[k], 0) << k;
  struct Ship {
    float x, y, type, speed;
  };
  const Ship want[] = {{1335, 145, 2, 20}, {1385, 100, 1, 25}, {1360, 125, 4, 10}};
  for (size_t i = 1; i <= 3; ++i) {
    const Ship& w = want[i - 1];
    EXPECT_EQ(s.shipX[i], w.x) << i;
    EXPECT_EQ(s.shipY[i], w.y) << i;
    EXPECT_EQ(s.shipType[i], w.type) << i;
    EXPECT_EQ(s.shipSpeed[i], w.speed) << i;
    EXPECT_EQ(s.shipHeading[i], 8) << i;
    EXPECT_EQ(s.shipStatus[i], 0) << i;
    EXPECT_EQ(s.shipAlert[i], 0) << i;
  }
  EXPECT_EQ(s.shipRange[1], 6380) << "the first target's range is known at once";
  EXPECT_EQ(s.shipX[4], 12345) << "ships beyond the count are left alone";
}

TEST_F(FleetTest, AStuckSourceEndsWithItsLastDraws) {
  // Always 0.5: the lead ship lands 730 m away and every escort on its place.
  size_t used = 0;
  SetUpFleet(g, [&] {
    ++used;
    return 0.5f;
  });
  const GameState& s = g.state;
  EXPECT_EQ(s.shipCount, 3);
  for (size_t i = 1; i <= 3; ++i) {
    EXPECT_EQ(s.shipX[i], 785) << i;
    EXPECT_EQ(s.shipY[i], 335) << i;
  }
  EXPECT_EQ(s.shipRange[1], 730);
  const size_t perTry = (kMaxFleetRedraws + 1);
  EXPECT_EQ(used, 2 + 2 * perTry + 3 + 2 * 4 * perTry);
}

TEST_F(FleetTest, ASubmarineOffTheNumbersDoesNotHang) {
  g.state.subX = std::numeric_limits<float>::quiet_NaN();
  g.rng.Seed(7);
  SetUpFleet(g);
  EXPECT_GE(g.state.shipCount, 1);
  EXPECT_GE(g.state.shipX[1], 100);
}

bool IsStepOf5(float v, float lo, float hi) {
  return v >= lo && v <= hi && std::fmod(v, 5.0f) == 0;
}

std::set<float> QuarterHeadings(float x, float y) {
  if (x < 775) return y < 325 ? std::set<float>{2, 3, 4} : std::set<float>{4, 5, 6};
  return y < 325 ? std::set<float>{1, 2, 8} : std::set<float>{6, 7, 8};
}

// Over many seeds and several submarine positions every rule holds, and every case is met.
TEST_F(FleetTest, EveryConvoyKeepsTheRules) {
  const std::pair<float, float> subs[] = {{750, 400}, {100, 100}, {1470, 570}, {775, 325}};
  std::set<float> counts, days, northEastHeadings;
  std::set<std::pair<bool, bool>> quarters;
  std::set<float> offsets;
  for (auto [subX, subY] : subs) {
    for (uint32_t seed = 1; seed <= 1500; ++seed) {
      LeaveLastLegBehind();
      GameState& s = g.state;
      s.subX = subX;
      s.subY = subY;
      g.rng.Seed(seed);
      SetUpFleet(g);
      SCOPED_TRACE(testing::Message() << "seed " << seed << " sub " << subX << "," << subY);

      ASSERT_TRUE(s.timeOfDay == 1 || s.timeOfDay == 2);
      ASSERT_EQ(s.targetIdx, 1);
      ASSERT_EQ(s.mineCount, 0);
      ASSERT_EQ(s.mineX[kLastMine] + s.mineY[1], 0);
      ASSERT_TRUE(s.shipCount >= 1 && s.shipCount <= 5);
      days.insert(s.timeOfDay);
      counts.insert(s.shipCount);

      const float leadX = s.shipX[1], leadY = s.shipY[1];
      ASSERT_TRUE(IsStepOf5(leadX, 100, 1470)) << leadX;
      ASSERT_TRUE(IsStepOf5(leadY, 100, 570)) << leadY;
      const float distance = std::hypot(leadX - subX, leadY - subY);
      ASSERT_EQ(s.shipRange[1], 10 * std::trunc(distance));
      ASSERT_GE(s.shipRange[1], 2000);
      ASSERT_EQ(QuarterHeadings(leadX, leadY).count(s.shipHeading[1]), 1u) << s.shipHeading[1];
      quarters.insert({leadX < 775, leadY < 325});
      if (leadX >= 775 && leadY < 325) northEastHeadings.insert(s.shipHeading[1]);

      std::set<std::pair<float, float>> places;
      const size_t count = static_cast<size_t>(s.shipCount);
      for (size_t i = 1; i <= count; ++i) {
        const float type = s.shipType[i];
        ASSERT_TRUE(type >= 1 && type <= 4) << i;
        ASSERT_TRUE(IsStepOf5(s.shipSpeed[i], 5, (6 - type) * 5)) << i << " " << s.shipSpeed[i];
        ASSERT_EQ(s.shipHeading[i], s.shipHeading[1]) << i;
        ASSERT_EQ(s.shipStatus[i], 0) << i;
        ASSERT_EQ(s.shipAlert[i], 0) << i;
        ASSERT_TRUE(places.insert({s.shipX[i], s.shipY[i]}).second) << "ship " << i;
        if (i == 1) continue;
        ASSERT_TRUE(IsStepOf5(s.shipX[i] - leadX, -45, 50)) << i;
        ASSERT_TRUE(IsStepOf5(s.shipY[i] - leadY, -45, 50)) << i;
        offsets.insert(s.shipX[i] - leadX);
      }
      // A lone lead ship: the escorts' loop never ran.
      if (count == 1) {
        ASSERT_EQ(s.shipX[2], 12345);
      }
    }
  }
  EXPECT_EQ(counts, (std::set<float>{1, 2, 3, 4, 5}));
  EXPECT_EQ(days, (std::set<float>{1, 2}));
  EXPECT_EQ(quarters.size(), 4u);
  EXPECT_EQ(northEastHeadings, (std::set<float>{1, 2, 8}));
  EXPECT_EQ(offsets.size(), 20u) << "every escort offset -45..50 turns up";
}

}  // namespace
}  // namespace tw
