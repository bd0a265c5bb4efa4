// Weapons in flight, hits and sinkings, mines, and the dangers to the submarine: depth, being
// seen, shells, collisions and depth charges.
#include <gtest/gtest.h>

#include "case_names.h"
#include "tick/tick_fixture.h"

namespace tw {
namespace {

using WeaponsTest = TickTest;

// The string that opens each row fills the `what` member of the `test::Case` base, and the fields
// follow by position. Reordering the fields would therefore silently change what every row means.
// The other case structs here work the same way.
struct AlarmCase : test::Case<AlarmCase> {
  float type;
  float alert;
  float speed;
};

class TorpedoAlarmTest : public TickTest, public ::testing::WithParamInterface<AlarmCase> {};

TEST_P(TorpedoAlarmTest, APassingTorpedoSetsWarshipsHuntingButOnlySpeedsATanker) {
  const AlarmCase& c = GetParam();
  // The single ship matters: weapons update once per ship each tick, so one tick moves the torpedo
  // just one step, from y 205 to 200. With a larger fleet it would run further.
  PlaceShip(1, 300, 200, c.type, 10);
  Launch(s, kTorpedoFlight, 330, 205);  // 30 units east: within 50, outside the hit box
  s.torpedoDY = -5;
  Ticks(1);
  EXPECT_EQ(s.torpedoY, 200) << "still running";
  // The alarm shows in two ways. Warships go from alert 0 to 1 and keep speed 10, while a tanker
  // stays at alert 0 and goes from speed 10 to 15.
  EXPECT_EQ(s.shipAlert[1], c.alert);
  EXPECT_EQ(s.shipSpeed[1], c.speed);
  // Status 0 means undamaged, so the alert must have come from the torpedo passing near and not
  // from a hit.
  EXPECT_EQ(s.shipStatus[1], 0);
}

INSTANTIATE_TEST_SUITE_P(Types, TorpedoAlarmTest,
                         ::testing::Values(AlarmCase{"destroyer", 1, 1, 10},
                                           AlarmCase{"aircraft carrier", 2, 1, 10},
                                           AlarmCase{"heavy cruiser", 3, 1, 10},
                                           AlarmCase{"tanker", 4, 0, 15}),
                         test::CaseNames());

enum class Weapon { Homing, Missile, Torpedo, Mine };

struct BoxCase : test::Case<BoxCase> {
  Weapon weapon;
  // Offsets are the launch position, not where the hit is judged. A homing device moves 5 units
  // and a missile 10 before the check, so their rows start that much further out than the edge
  // they probe.
  float dx;  // from the ship, where the weapon starts; the steering ones then step toward it
  float dy;
  bool hits;
};

class HitBoxTest : public TickTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(HitBoxTest, OnlyStrictlyInsideCounts) {
  const BoxCase& c = GetParam();
  PlaceShip(1, 400, 300);  // alone, so the steering weapons make one update
  const float x = 400 + c.dx;
  const float y = 300 + c.dy;
  switch (c.weapon) {
    case Weapon::Homing:
      Launch(s, kHomingFlight, x, y);
      break;
    case Weapon::Missile:
      Launch(s, kMissileFlight, x, y);
      break;
    case Weapon::Torpedo:  // no straight-run step: it stays where it is
      Launch(s, kTorpedoFlight, x, y);
      break;
    case Weapon::Mine:
      s.mineCount = 1;
      LayMineAt(s, 1, x, y);
      break;
  }
  Ticks(1);
  // A homing device does no damage, so its hit shows only as a lock. For the others, any nonzero
  // status counts, which covers both the damage a torpedo or mine adds and the -1 of a ship sunk
  // outright by a missile.
  const bool hit = c.weapon == Weapon::Homing ? s.lockedShip == 1 : s.shipStatus[1] != 0;
  EXPECT_EQ(hit, c.hits) << "from (" << c.dx << ", " << c.dy << ")";
}

// Rows come in pairs one unit apart, on either side of an edge, and the edge itself is a miss. A
// missile from 30 north steps 10 to -20 and misses; from 29 it reaches -19 and hits. The box is
// lopsided: the homing rows on x and the missile rows on y both give a span from -20 to +15,
// exclusive.
INSTANTIATE_TEST_SUITE_P(
    Edges, HitBoxTest,
    ::testing::Values(
        BoxCase{"homing device from 20 east misses", Weapon::Homing, 20, 0, false},   // to +15
        BoxCase{"homing device from 19 east hits", Weapon::Homing, 19, 0, true},      // +14
        BoxCase{"homing device from 25 west misses", Weapon::Homing, -25, 0, false},  // -20
        BoxCase{"homing device from 24 west hits", Weapon::Homing, -24, 0, true},     // -19
        BoxCase{"missile from 25 south misses", Weapon::Missile, 0, 25, false},       // +15
        BoxCase{"missile from 24 south hits", Weapon::Missile, 0, 24, true},          // +14
        BoxCase{"missile from 30 north misses", Weapon::Missile, 0, -30, false},      // -20
        BoxCase{"missile from 29 north hits", Weapon::Missile, 0, -29, true},         // -19
        BoxCase{"torpedo from 15 west misses", Weapon::Torpedo, -15, 0, false},
        BoxCase{"torpedo from 14 west hits", Weapon::Torpedo, -14, 0, true},
        BoxCase{"torpedo from 10 south misses", Weapon::Torpedo, 0, 10, false},
        BoxCase{"torpedo from 9 south hits", Weapon::Torpedo, 0, 9, true},
        BoxCase{"mine from 10 east misses", Weapon::Mine, 10, 0, false},
        BoxCase{"mine from 9 east hits", Weapon::Mine, 9, 0, true},
        BoxCase{"mine from 15 north misses", Weapon::Mine, 0, -15, false},
        BoxCase{"mine from 14 north hits", Weapon::Mine, 0, -14, true}),
    test::CaseNames());

TEST_F(WeaponsTest, TwoTorpedoesSinkATanker) {
  s.shipCount = 2;
  PlaceShip(1, 400, 300, 4);
  PlaceShip(2, 200, 100);
  // A hit clears the torpedo's position, so each shot has to set its start and step afresh.
  // Starting on the excluded edge at 310, the first update brings it to 305, inside the box.
  auto fire = [&] {
    Launch(s, kTorpedoFlight, 400, 310);  // the box ends at 310: one step north is inside
    s.torpedoDX = 0;
    s.torpedoDY = -5;
  };
  fire();
  Ticks(1);
  EXPECT_EQ(s.shipStatus[1], 50) << "50 is not above a tanker's 50";
  EXPECT_EQ(log.Messages(), (Messages{"weapon hit target"}));
  EXPECT_EQ(s.torpedoX, 0);
  EXPECT_EQ(s.torpedoY, 0);

  log.Clear();
  fire();
  Ticks(1);
  // Each torpedo adds 50 to the status, and a ship sinks only when the total goes above its limit.
  // The second hit makes 100, above the tanker's 50, and -1 then replaces the damage to mark the
  // ship as sunk.
  EXPECT_EQ(s.shipStatus[1], -1);
  EXPECT_EQ(log.Messages(), (Messages{"weapon hit target", "ship sunk"}));
  EXPECT_EQ(s.sunkCount, 1);
  // The sunk list counts from 1 and stores the ship's type, here 4 for a tanker, not its index in
  // the fleet.
  EXPECT_EQ(s.sunkList[1], 4);
  EXPECT_EQ(s.targetIdx, 2);
  EXPECT_EQ(s.voyageEnd, 0) << "the destroyer is still afloat";
}

// A coordinate of 0 is a place like any other: a homing device flies on through y 0 to its
// target instead of stopping there, to be woken when the frame moves.
TEST_F(WeaponsTest, AHomingDeviceFliesThroughY0ToItsTarget) {
  s.shipCount = 2;         // two updates a tick
  PlaceShip(1, 600, -30);  // the target, north of the sea area
  PlaceShip(2, 200, 100);  // keeps the fleet in the area
  Launch(s, kHomingFlight, 600, 10);
  Ticks(1);
  EXPECT_EQ(s.homingY, 0);
  EXPECT_TRUE(InFlight(s, kHomingFlight));
  // Two steps of 5 a tick take it from 0 to -10. The next tick's first step reaches -15, which is
  // 15 south of the ship and still on the excluded edge, and the second reaches -20, inside the
  // box.
  Ticks(1);
  EXPECT_EQ(s.homingY, -10);
  Ticks(1);
  EXPECT_EQ(s.lockedShip, 1) << "locked at y -20";
  EXPECT_FALSE(InFlight(s, kHomingFlight));
}

TEST_F(WeaponsTest, AHomingLockSteersLaterTorpedoesUntilThatShipSinks) {
  s.shipCount = 2;  // every weapon makes two updates a tick
  PlaceShip(1, 600, 300, 4);
  PlaceShip(2, 200, 100);
  // It starts 20 south of the ship. The first update leaves it at 315, on the excluded edge, and
  // the second at 310, inside, so the lock needs both updates of this one tick.
  Launch(s, kHomingFlight, 600, 320);
  Ticks(1);
  EXPECT_EQ(s.lockedShip, 1);
  EXPECT_EQ(s.shipAlert[1], 1);
  EXPECT_EQ(s.shipStatus[1], 0) << "a homing device does no damage";
  EXPECT_EQ(s.homingX, 0);
  EXPECT_EQ(s.homingY, 0);

  Launch(s, kTorpedoFlight, 500, 250);
  // The step is set due east on purpose: a torpedo running straight would stay at y 250, so the
  // 260 expected below can only come from steering toward the ship at 600, 300.
  s.torpedoDX = 5;
  s.torpedoDY = 0;
  Ticks(1);
  EXPECT_EQ(s.torpedoX, 510);
  EXPECT_EQ(s.torpedoY, 260) << "steered toward the locked ship, not run straight";

  // With 40 already on it, one more torpedo makes 90, above the tanker's 50. Sinking the locked
  // ship has to clear the lock as well, or later torpedoes would go on steering toward a wreck.
  s.shipStatus[1] = 40;
  Launch(s, kTorpedoFlight, 600, 305);
  Ticks(1);
  EXPECT_EQ(s.shipStatus[1], -1);
  EXPECT_EQ(s.lockedShip, 0);

  // Two updates of 5 give x 310. Steering toward the sunk ship at 600, 300 or toward ship 2 at
  // 200, 100 would have moved the torpedo off y 500.
  Launch(s, kTorpedoFlight, 300, 500);
  Ticks(1);
  EXPECT_EQ(s.torpedoX, 310);
  EXPECT_EQ(s.torpedoY, 500) << "straight again";
}

struct SelectionCase : test::Case<SelectionCase> {
  float status1;
  float status3;
  float target;
  float voyageEnd;
};

class TargetSelectionTest : public TickTest, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(TargetSelectionTest, SinkingTheTargetSelectsTheLowestShipAfloat) {
  const SelectionCase& c = GetParam();
  s.shipCount = 3;
  PlaceShip(1, 200, 100);
  PlaceShip(2, 400, 300);
  PlaceShip(3, 600, 100);
  s.shipStatus[1] = c.status1;
  // 99 is the most damage a destroyer survives, so ship 2 is still afloat and a single torpedo is
  // enough to sink it.
  s.shipStatus[2] = 99;
  s.shipStatus[3] = c.status3;
  s.targetIdx = 2;
  Launch(s, kTorpedoFlight, 400, 305);
  Ticks(1);
  // The checks below mean something only if the target really sank, so the test stops here
  // otherwise.
  ASSERT_EQ(s.shipStatus[2], -1);
  EXPECT_EQ(s.targetIdx, c.target);
  EXPECT_EQ(s.voyageEnd, c.voyageEnd);
}

// With ships 1 and 3 both afloat the choice is 1, so the search starts from the beginning of the
// fleet. When no ship is left, the target index stays at 2 and `voyageEnd` becomes 1.
INSTANTIATE_TEST_SUITE_P(
    Fleets, TargetSelectionTest,
    ::testing::Values(  // the lowest, not the next; past a sunk one; none left: kept
        SelectionCase{"ship 1 afloat, ship 3 afloat", 0, 0, 1, 0},
        SelectionCase{"ship 1 sunk, ship 3 afloat", -1, 0, 3, 0},
        SelectionCase{"ship 1 sunk, ship 3 sunk", -1, -1, 2, 1}),
    test::CaseNames());

TEST_F(WeaponsTest, AMissileHitsAnyShipInItsWay) {
  s.shipCount = 2;
  PlaceShip(1, 200, 100);  // the target
  PlaceShip(2, 500, 300);
  s.sunkCount = 30;  // a full list grows
  // The missile heads for ship 1, and its first step of 10 on both axes takes it to 495, 295,
  // inside the box of ship 2, which is not the target. Ship 2 takes the hit, and the target stays
  // as it was.
  Launch(s, kMissileFlight, 505, 305);
  Ticks(1);
  EXPECT_EQ(s.missileX, 0);
  EXPECT_EQ(s.missileY, 0);
  EXPECT_EQ(s.shipStatus[2], -1) << "200 sinks any ship";
  EXPECT_EQ(s.shipStatus[1], 0);
  EXPECT_EQ(s.targetIdx, 1);
  EXPECT_EQ(log.Messages(), (Messages{"weapon hit target", "ship sunk"}));
  EXPECT_EQ(s.sunkCount, 31);
  // Entry 31 needs a size of at least 32, because the list counts from 1. Asserting this first
  // keeps the read below within bounds.
  ASSERT_GT(s.sunkList.size(), 31u);
  EXPECT_EQ(s.sunkList[31], 1);
}

struct SharedPairCase : test::Case<SharedPairCase> {
  bool homingInFlight;
  // The homing device's y step toward the ship is +5, and the missile takes that over, giving 305
  // rather than a step of its own usual 10.
  float missileY;
};

class SharedStepTest : public TickTest, public ::testing::WithParamInterface<SharedPairCase> {};

// The missile is level with its target on y, so it repeats the pair's last y step: the one the
// homing device set just before it, or the pair's initial 0.
TEST_P(SharedStepTest, AMissileLevelWithItsTargetRepeatsTheSharedStep) {
  const SharedPairCase& c = GetParam();
  PlaceShip(1, 600, 300);
  if (c.homingInFlight) {
    Launch(s, kHomingFlight, 100, 100);
  }
  Launch(s, kMissileFlight, 200, 300);
  Ticks(1);
  EXPECT_EQ(s.missileX, 210);
  EXPECT_EQ(s.missileY, c.missileY);
}

INSTANTIATE_TEST_SUITE_P(Pairs, SharedStepTest,
                         ::testing::Values(SharedPairCase{"a homing device in flight", true, 305},
                                           SharedPairCase{"the missile alone", false, 300}),
                         test::CaseNames());

struct FleetSizeCase : test::Case<FleetSizeCase> {
  float ships;
  int ticks;  // until the warhead is gone
  float torpedoRun;
};

class PerShipUpdateTest : public TickTest, public ::testing::WithParamInterface<FleetSizeCase> {};

// The torpedo runs 5 units per ship in the fleet in one tick: 5 for one ship, 15 for three, 25 for
// five. It starts 400 units south of the row of ships, so no hit can cut the run short.
TEST_P(PerShipUpdateTest, WeaponsAdvanceOnceForEveryShip) {
  const FleetSizeCase& c = GetParam();
  s.shipCount = c.ships;
  for (int i = 1; i <= static_cast<int>(c.ships); ++i)
    PlaceShip(i, static_cast<float>(100 * i), 100);  // ship i at x 100 i
  Launch(s, kTorpedoFlight, 100, 500);
  s.torpedoDX = 5;
  Ticks(1);
  EXPECT_EQ(s.torpedoX, 100 + c.torpedoRun);
}

TEST_P(PerShipUpdateTest, AWarheadLastsAHundredUpdates) {
  const FleetSizeCase& c = GetParam();
  s.shipCount = c.ships;
  for (int i = 1; i <= static_cast<int>(c.ships); ++i)
    PlaceShip(i, static_cast<float>(100 * i), 100);  // ship i at x 100 i
  Launch(s, kWarheadFlight, 100, 600);
  s.warheadDX = 1;
  s.warheadTicks = 0;
  int ticks = 0;
  // The limit of 200 ticks makes a warhead that never expires fail the count below instead of
  // hanging the test.
  while (InFlight(s, kWarheadFlight) && ticks < 200) {
    Ticks(1);
    ++ticks;
  }
  EXPECT_EQ(ticks, c.ticks);
  EXPECT_EQ(s.warheadY, 0);
  // For three ships, 33 ticks make 99 updates and the 34th tick reaches 100 on its first. The
  // counter stays at 100 rather than 102, so the updates left in that tick no longer count.
  EXPECT_EQ(s.warheadTicks, 100);
}

INSTANTIATE_TEST_SUITE_P(Fleets, PerShipUpdateTest,
                         ::testing::Values(FleetSizeCase{"fleet of 1", 1, 100, 5},
                                           FleetSizeCase{"fleet of 3", 3, 34, 15},
                                           FleetSizeCase{"fleet of 5", 5, 20, 25}),
                         test::CaseNames());

// Slots are handled in order and the empty slot 2 does not end the scan. Mine 1 brings the ship to
// 75, mine 3 to 150, which sinks it, and mine 4 stays in place although it lies within reach.
TEST_F(WeaponsTest, MinesUnderAShipGoOffUntilItSinks) {
  PlaceShip(1, 400, 300);
  s.mineCount = 4;
  LayMineAt(s, 1, 400, 305);
  LayMineAt(s, 3, 395, 300);  // slot 2 is empty
  LayMineAt(s, 4, 405, 295);
  s.shipCount = 2;
  // A second ship stays afloat, so sinking the first does not end the voyage.
  PlaceShip(2, 200, 100);
  Ticks(1);
  EXPECT_EQ(s.shipStatus[1], -1) << "75 then 150: above a destroyer's 99";
  EXPECT_EQ(s.mineX[1], 0);
  EXPECT_EQ(s.mineX[3], 0);
  EXPECT_EQ(s.mineX[4], 405) << "a sunk ship sets off nothing more";
  EXPECT_EQ(log.Messages(), (Messages{"weapon hit target", "weapon hit target", "ship sunk"}));
}

struct DepthCase : test::Case<DepthCase> {
  float depth;
  float damage;
  float invulnerable;
  Messages messages;
  float damageAfter;
  float diveCtlAfter;
};

class DepthLimitTest : public TickTest, public ::testing::WithParamInterface<DepthCase> {};

// At 505 metres each tick adds 35 damage and sets the dive control to 1, which makes the submarine
// rise. Invulnerability blocks only the damage: the warnings and the forced rise still come. The
// critical message follows the damage level, not a fresh increase, as the row that stays at 95
// shows.
TEST_P(DepthLimitTest, BeyondFiveHundredMetresTheHullSuffersAndTheSubmarineRises) {
  const DepthCase& c = GetParam();
  s.subDepth = c.depth;
  s.subDamage = c.damage;
  s.invulnerable = c.invulnerable;
  Ticks(1);
  EXPECT_EQ(log.Messages(), c.messages);
  EXPECT_EQ(s.subDamage, c.damageAfter);
  EXPECT_EQ(s.diveCtl, c.diveCtlAfter);
}

const Messages kTooDeep = {"Submarine too deep!", "High Pressure!"};
const Messages kTooDeepCritical = {"Submarine too deep!", "High Pressure!", "critical damage!"};

INSTANTIATE_TEST_SUITE_P(
    Depths, DepthLimitTest,
    ::testing::Values(DepthCase{"at 500 metres", 500, 0, 0, {}, 0, 0},
                      DepthCase{"at 505 metres", 505, 0, 0, kTooDeep, 35, 1},
                      DepthCase{"at 505 metres, damaged 60", 505, 60, 0, kTooDeepCritical, 95, 1},
                      DepthCase{"at 505 metres, invulnerable", 505, 0, 1, kTooDeep, 0, 1},
                      DepthCase{"at 505 metres, damaged 95, invulnerable", 505, 95, 1,
                                kTooDeepCritical, 95, 1}),
    test::CaseNames());

TEST_F(WeaponsTest, TheDepthWarningRepeatsEveryTickUntilBackAtFiveHundred) {
  s.subDepth = 510;
  Ticks(3);  // 510, then risen to 505, then 500
  EXPECT_EQ(log.Messages(), (Messages{"Submarine too deep!", "High Pressure!",
                                      "Submarine too deep!", "High Pressure!"}));
  EXPECT_EQ(s.subDepth, 500);
  // Only the ticks at 510 and 505 are beyond the limit, so the damage is 2 x 35. At 70 there is
  // still no critical message.
  EXPECT_EQ(s.subDamage, 70);
}

struct SightingCase : test::Case<SightingCase> {
  float distance;  // world units east of the submarine
  float depth;
  float alert;
};

class SightingTest : public TickTest, public ::testing::WithParamInterface<SightingCase> {};

TEST_P(SightingTest, ASurfacedSubmarineIsSeenWithin2000Metres) {
  const SightingCase& c = GetParam();
  // A ship that starts hunting near a shallow submarine may fire on a random roll; this keeps such
  // a shell from doing damage.
  s.invulnerable = 1;
  s.subDepth = c.depth;
  PlaceShip(1, 750 + c.distance, 400);
  Ticks(1);
  // One world unit is 10 metres: 199 units make 1990 metres, which is seen, and 200 make exactly
  // 2000, which is not.
  EXPECT_EQ(s.shipRange[1], 10 * c.distance);
  EXPECT_EQ(s.shipAlert[1], c.alert) << "seen (2), then hunting at once this shallow (1)";
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, SightingTest,
    ::testing::Values(SightingCase{"a ship 199 units east, surfaced", 199, 0, 1},
                      SightingCase{"a ship 200 units east, surfaced", 200, 0, 0},
                      SightingCase{"a ship 100 units east, at 5 metres", 100, 5, 0}),
    test::CaseNames());

struct ShellCase : test::Case<ShellCase> {
  float type;
  float damage;
};

class ShellFireTest : public TickTest, public ::testing::WithParamInterface<ShellCase> {};

TEST_P(ShellFireTest, ASevenOfTwentyFiveIsAShellHit) {
  const ShellCase& c = GetParam();
  // The seed makes the first roll of 25 come out as 7, so the test relies on the shell roll being
  // the tick's first draw. Any draw added before it would break this setup.
  g.rng.Seed(SeedForFirstRoll(25, 7));
  s.subDepth = 10;
  // 50 units east is close enough for shells but outside the collision box, so the damage comes
  // from the shell alone.
  PlaceShip(1, 800, 400, c.type);
  s.shipAlert[1] = 1;
  Ticks(1);
  EXPECT_EQ(log.Messages(), (Messages{"hit by shell!"}));
  EXPECT_EQ(s.subDamage, c.damage);
}

INSTANTIATE_TEST_SUITE_P(Types, ShellFireTest,
                         ::testing::Values(ShellCase{"destroyer", 1, 20},
                                           ShellCase{"aircraft carrier", 2, 15},
                                           ShellCase{"heavy cruiser", 3, 10},
                                           ShellCase{"tanker", 4, 5}),
                         test::CaseNames());

TEST_F(WeaponsTest, AnyOtherRollMissesTheShell) {
  g.rng.Seed(SeedForFirstRoll(25, 6));
  s.subDepth = 10;
  PlaceShip(1, 800, 400);
  s.shipAlert[1] = 1;
  Ticks(1);
  EXPECT_TRUE(log.Messages().empty());
  EXPECT_EQ(s.subDamage, 0);
}

struct DrawCase : test::Case<DrawCase> {
  float depth;
  float alert;
  float status;
  float offset;  // of the ship from the submarine, on both axes
  int draws;
};

class RandomDrawTest : public TickTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(RandomDrawTest, DrawsOnlyWhenTheOtherConditionsHold) {
  const DrawCase& c = GetParam();
  s.invulnerable = 1;
  s.subDepth = c.depth;
  s.shipCount = 2;  // a calm ship far off keeps the leg going when the first is a wreck
  PlaceShip(1, 750 + c.offset, 400 + c.offset);
  PlaceShip(2, 200, 100);
  s.shipAlert[1] = c.alert;
  s.shipStatus[1] = c.status;
  // A copy of the generator, taken after the setup and before the tick, serves as the reference.
  // Advancing it by the expected number of draws must bring both to the same next value; one draw
  // too many or too few in the tick would put them out of step.
  Random expected = g.rng;
  Ticks(1);
  for (int i = 0; i < c.draws; ++i) expected.Next();
  EXPECT_EQ(g.rng.Next(), expected.Next()) << c.what;
}

// The conditions are checked before the roll, so a failed one uses up no random number. Alert and
// depth decide the shell roll, position and depth the depth-charge roll. The box for the latter
// ends at 25, exclusive.
INSTANTIATE_TEST_SUITE_P(
    Checks, RandomDrawTest,
    ::testing::Values(DrawCase{"deep and far", 100, 1, 0, 100, 0},
                      DrawCase{"shallow, hunted, in range", 10, 1, 0, 100, 1},
                      DrawCase{"shallow, calm", 10, 0, 0, 100, 0},
                      DrawCase{"shallow, hunted by a wreck", 10, 1, -1, 100, 0},
                      DrawCase{"under a ship, in charge depth", 100, 0, 0, 10, 1},
                      DrawCase{"on the edge of its box", 100, 0, 0, 25, 0},
                      DrawCase{"just inside its box", 100, 0, 0, 24, 1},
                      DrawCase{"under a ship, too deep for charges", 450, 0, 0, 10, 0}),
    test::CaseNames());

struct CollisionCase : test::Case<CollisionCase> {
  int face;  // of the depth-charge roll
  float invulnerable;
  Messages messages;
  float depth;
  float damage;
};

class CollisionTest : public TickTest, public ::testing::WithParamInterface<CollisionCase> {};

TEST_P(CollisionTest, RammingDrivesTheSubmarineIntoDepthChargeRangeAtOnce) {
  const CollisionCase& c = GetParam();
  // The charge roll must be the tick's first draw for this seed to work. The ship therefore starts
  // calm, since a hunting one near a shallow submarine would draw for a shell.
  g.rng.Seed(SeedForFirstRoll(20, c.face));
  s.invulnerable = c.invulnerable;
  s.subDepth = 30;
  s.panel = 3;
  PlaceShip(1, 760, 410, 1, 10);
  SetPixel(g.screen, 10, 10, 15);
  Ticks(1);
  EXPECT_EQ(log.Messages(), c.messages);
  // Ramming takes the submarine from 30 to 90 metres, and the depth-charge check in the same tick
  // already sees the new depth. A charge that hits pushes it 15 deeper, to 105.
  EXPECT_EQ(s.subDepth, c.depth);
  EXPECT_EQ(s.subDamage, c.damage);
  EXPECT_EQ(s.diveCtl, -1);
  // Alert is still 2 at the end of the tick, whereas in `SightingTest`, with the submarine at the
  // surface, it has already become 1.
  EXPECT_EQ(s.shipAlert[1], 2);
  EXPECT_EQ(GetPixel(g.screen, 10, 10), 0) << "the open screen is blacked out";
}

const Messages kRammed = {"collided with enemy ship!"};
const Messages kRammedAndCharged = {"collided with enemy ship!", "depth charges hit hull!"};

// The collision costs 15 and the charge 34. Invulnerability cancels both, but the messages and the
// change of depth remain.
INSTANTIATE_TEST_SUITE_P(
    Rolls, CollisionTest,
    ::testing::Values(CollisionCase{"roll 7", 7, 0, kRammedAndCharged, 105, 15 + 34},
                      CollisionCase{"roll 1", 1, 0, kRammed, 90, 15},
                      CollisionCase{"roll 7, invulnerable", 7, 1, kRammedAndCharged, 105, 0}),
    test::CaseNames());

}  // namespace
}  // namespace tw
