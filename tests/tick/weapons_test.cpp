// Weapons in flight, hits and sinkings, mines, and the dangers to the submarine: depth, being
// seen, shells, collisions and depth charges.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "case_names.h"
#include "tick/tick_fixture.h"

namespace tw {
namespace {

using WeaponsTest = TickTest;
using test::NameFromWords;
using test::NameNumber;
using test::ShipTypeNamed;

struct AlarmCase {
  float type;
  float alert;
  float speed;
  friend void PrintTo(const AlarmCase& c, std::ostream* os) {
    *os << ShipTypeOf(c.type).name << ": alert " << c.alert << ", speed " << c.speed;
  }
  friend std::string TestName(const AlarmCase& c) { return ShipTypeNamed(c.type); }
};

class TorpedoAlarmTest : public TickTest, public ::testing::WithParamInterface<AlarmCase> {};

TEST_P(TorpedoAlarmTest, APassingTorpedoSetsWarshipsHuntingButOnlySpeedsATanker) {
  const AlarmCase& c = GetParam();
  PlaceShip(1, 300, 200, c.type, 10);
  Launch(s, kTorpedoFlight, 330, 205);  // 30 units east: within 50, outside the hit box
  s.torpedoDY = -5;
  Ticks(1);
  EXPECT_EQ(s.torpedoY, 200) << "still running";
  EXPECT_EQ(s.shipAlert[1], c.alert);
  EXPECT_EQ(s.shipSpeed[1], c.speed);
  EXPECT_EQ(s.shipStatus[1], 0);
}

INSTANTIATE_TEST_SUITE_P(Types, TorpedoAlarmTest,
                         ::testing::Values(AlarmCase{1, 1, 10}, AlarmCase{2, 1, 10},
                                           AlarmCase{3, 1, 10}, AlarmCase{4, 0, 15}),
                         test::CaseNames());

enum class Weapon { Homing, Missile, Torpedo, Mine };

const char* WeaponWord(Weapon weapon) {
  switch (weapon) {
    case Weapon::Homing:
      return "homing device";
    case Weapon::Missile:
      return "missile";
    case Weapon::Torpedo:
      return "torpedo";
    case Weapon::Mine:
      return "mine";
  }
  return "weapon";
}

// An offset in world units in compass words: "20 east", "30 north", "5 west 5 south".
std::string OffsetWords(float dx, float dy) {
  std::string words;
  auto add = [&words](float d, const char* less, const char* more) {
    if (d == 0) return;
    if (!words.empty()) words += ' ';
    words += NameNumber(std::abs(d)) + ' ' + (d < 0 ? less : more);
  };
  add(dx, "west", "east");
  add(dy, "north", "south");
  return words.empty() ? "0" : words;
}

struct BoxCase {
  Weapon weapon;
  float dx;  // from the ship, where the weapon starts; the steering ones then step toward it
  float dy;
  bool hits;
  std::string Words() const {
    return std::string(WeaponWord(weapon)) + " from " + OffsetWords(dx, dy) +
           (hits ? " hits" : " misses");
  }
  friend void PrintTo(const BoxCase& c, std::ostream* os) { *os << "a " << c.Words(); }
  friend std::string TestName(const BoxCase& c) { return NameFromWords(c.Words()); }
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
  const bool hit = c.weapon == Weapon::Homing ? s.lockedShip == 1 : s.shipStatus[1] != 0;
  EXPECT_EQ(hit, c.hits) << "from (" << c.dx << ", " << c.dy << ")";
}

INSTANTIATE_TEST_SUITE_P(
    Edges, HitBoxTest,
    ::testing::Values(BoxCase{Weapon::Homing, 20, 0, false},    // steps to +15
                      BoxCase{Weapon::Homing, 19, 0, true},     // +14
                      BoxCase{Weapon::Homing, -25, 0, false},   // -20
                      BoxCase{Weapon::Homing, -24, 0, true},    // -19
                      BoxCase{Weapon::Missile, 0, 25, false},   // +15
                      BoxCase{Weapon::Missile, 0, 24, true},    // +14
                      BoxCase{Weapon::Missile, 0, -30, false},  // -20
                      BoxCase{Weapon::Missile, 0, -29, true},   // -19
                      BoxCase{Weapon::Torpedo, -15, 0, false},
                      BoxCase{Weapon::Torpedo, -14, 0, true},
                      BoxCase{Weapon::Torpedo, 0, 10, false}, BoxCase{Weapon::Torpedo, 0, 9, true},
                      BoxCase{Weapon::Mine, 10, 0, false}, BoxCase{Weapon::Mine, 9, 0, true},
                      BoxCase{Weapon::Mine, 0, -15, false}, BoxCase{Weapon::Mine, 0, -14, true}),
    test::CaseNames());

TEST_F(WeaponsTest, TwoTorpedoesSinkATanker) {
  s.shipCount = 2;
  PlaceShip(1, 400, 300, 4);
  PlaceShip(2, 200, 100);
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
  EXPECT_EQ(s.shipStatus[1], -1);
  EXPECT_EQ(log.Messages(), (Messages{"weapon hit target", "ship sunk"}));
  EXPECT_EQ(s.sunkCount, 1);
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
  Launch(s, kHomingFlight, 600, 320);
  Ticks(1);
  EXPECT_EQ(s.lockedShip, 1);
  EXPECT_EQ(s.shipAlert[1], 1);
  EXPECT_EQ(s.shipStatus[1], 0) << "a homing device does no damage";
  EXPECT_EQ(s.homingX, 0);
  EXPECT_EQ(s.homingY, 0);

  Launch(s, kTorpedoFlight, 500, 250);
  s.torpedoDX = 5;
  s.torpedoDY = 0;
  Ticks(1);
  EXPECT_EQ(s.torpedoX, 510);
  EXPECT_EQ(s.torpedoY, 260) << "steered toward the locked ship, not run straight";

  s.shipStatus[1] = 40;
  Launch(s, kTorpedoFlight, 600, 305);
  Ticks(1);
  EXPECT_EQ(s.shipStatus[1], -1);
  EXPECT_EQ(s.lockedShip, 0);

  Launch(s, kTorpedoFlight, 300, 500);
  Ticks(1);
  EXPECT_EQ(s.torpedoX, 310);
  EXPECT_EQ(s.torpedoY, 500) << "straight again";
}

const char* Fate(float status) {
  return status < 0 ? "sunk" : "afloat";
}

struct SelectionCase {
  float status1;
  float status3;
  float target;
  float voyageEnd;
  friend void PrintTo(const SelectionCase& c, std::ostream* os) {
    *os << "ship 1 " << Fate(c.status1) << ", ship 3 " << Fate(c.status3) << ": target " << c.target
        << ", voyage end " << c.voyageEnd;
  }
  friend std::string TestName(const SelectionCase& c) {
    return NameFromWords(std::string("ship 1 ") + Fate(c.status1) + " ship 3 " + Fate(c.status3));
  }
};

class TargetSelectionTest : public TickTest, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(TargetSelectionTest, SinkingTheTargetSelectsTheLowestShipAfloat) {
  const SelectionCase& c = GetParam();
  s.shipCount = 3;
  PlaceShip(1, 200, 100);
  PlaceShip(2, 400, 300);
  PlaceShip(3, 600, 100);
  s.shipStatus[1] = c.status1;
  s.shipStatus[2] = 99;
  s.shipStatus[3] = c.status3;
  s.targetIdx = 2;
  Launch(s, kTorpedoFlight, 400, 305);
  Ticks(1);
  ASSERT_EQ(s.shipStatus[2], -1);
  EXPECT_EQ(s.targetIdx, c.target);
  EXPECT_EQ(s.voyageEnd, c.voyageEnd);
}

INSTANTIATE_TEST_SUITE_P(Fleets, TargetSelectionTest,
                         ::testing::Values(SelectionCase{0, 0, 1, 0},   // the lowest, not the next
                                           SelectionCase{-1, 0, 3, 0},  // past a sunk one
                                           SelectionCase{-1, -1, 2, 1}),  // none left: kept
                         test::CaseNames());

TEST_F(WeaponsTest, AMissileHitsAnyShipInItsWay) {
  s.shipCount = 2;
  PlaceShip(1, 200, 100);  // the target
  PlaceShip(2, 500, 300);
  s.sunkCount = 30;  // a full list grows
  Launch(s, kMissileFlight, 505, 305);
  Ticks(1);
  EXPECT_EQ(s.missileX, 0);
  EXPECT_EQ(s.missileY, 0);
  EXPECT_EQ(s.shipStatus[2], -1) << "200 sinks any ship";
  EXPECT_EQ(s.shipStatus[1], 0);
  EXPECT_EQ(s.targetIdx, 1);
  EXPECT_EQ(log.Messages(), (Messages{"weapon hit target", "ship sunk"}));
  EXPECT_EQ(s.sunkCount, 31);
  ASSERT_GT(s.sunkList.size(), 31u);
  EXPECT_EQ(s.sunkList[31], 1);
}

struct SharedPairCase {
  bool homingInFlight;
  float missileY;
  friend void PrintTo(const SharedPairCase& c, std::ostream* os) {
    *os << (c.homingInFlight ? "a homing device in flight" : "the missile alone")
        << ": the missile to y " << c.missileY;
  }
  friend std::string TestName(const SharedPairCase& c) {
    return c.homingInFlight ? "AHomingDeviceInFlight" : "TheMissileAlone";
  }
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
                         ::testing::Values(SharedPairCase{true, 305}, SharedPairCase{false, 300}),
                         test::CaseNames());

struct FleetSizeCase {
  float ships;
  int ticks;  // until the warhead is gone
  float torpedoRun;
  friend void PrintTo(const FleetSizeCase& c, std::ostream* os) {
    *os << "a fleet of " << c.ships << ": the warhead gone after " << c.ticks
        << " ticks, the torpedo runs " << c.torpedoRun;
  }
  friend std::string TestName(const FleetSizeCase& c) { return "FleetOf" + NameNumber(c.ships); }
};

class PerShipUpdateTest : public TickTest, public ::testing::WithParamInterface<FleetSizeCase> {};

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
  while (InFlight(s, kWarheadFlight) && ticks < 200) {
    Ticks(1);
    ++ticks;
  }
  EXPECT_EQ(ticks, c.ticks);
  EXPECT_EQ(s.warheadY, 0);
  EXPECT_EQ(s.warheadTicks, 100);
}

INSTANTIATE_TEST_SUITE_P(Fleets, PerShipUpdateTest,
                         ::testing::Values(FleetSizeCase{1, 100, 5}, FleetSizeCase{3, 34, 15},
                                           FleetSizeCase{5, 20, 25}),
                         test::CaseNames());

TEST_F(WeaponsTest, MinesUnderAShipGoOffUntilItSinks) {
  PlaceShip(1, 400, 300);
  s.mineCount = 4;
  LayMineAt(s, 1, 400, 305);
  LayMineAt(s, 3, 395, 300);  // slot 2 is empty
  LayMineAt(s, 4, 405, 295);
  s.shipCount = 2;
  PlaceShip(2, 200, 100);
  Ticks(1);
  EXPECT_EQ(s.shipStatus[1], -1) << "75 then 150: above a destroyer's 99";
  EXPECT_EQ(s.mineX[1], 0);
  EXPECT_EQ(s.mineX[3], 0);
  EXPECT_EQ(s.mineX[4], 405) << "a sunk ship sets off nothing more";
  EXPECT_EQ(log.Messages(), (Messages{"weapon hit target", "weapon hit target", "ship sunk"}));
}

struct DepthCase {
  float depth;
  float damage;
  float invulnerable;
  Messages messages;
  float damageAfter;
  float diveCtlAfter;
  friend void PrintTo(const DepthCase& c, std::ostream* os) {
    *os << c.depth << " m, damage " << c.damage << (c.invulnerable != 0 ? ", invulnerable" : "")
        << ": " << ::testing::PrintToString(c.messages) << ", damage " << c.damageAfter
        << ", dive control " << c.diveCtlAfter;
  }
  friend std::string TestName(const DepthCase& c) {
    return "At" + NameNumber(c.depth) + "Metres" +
           (c.damage != 0 ? "Damaged" + NameNumber(c.damage) : "") +
           (c.invulnerable != 0 ? "Invulnerable" : "");
  }
};

class DepthLimitTest : public TickTest, public ::testing::WithParamInterface<DepthCase> {};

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

INSTANTIATE_TEST_SUITE_P(Depths, DepthLimitTest,
                         ::testing::Values(DepthCase{500, 0, 0, {}, 0, 0},
                                           DepthCase{505, 0, 0, kTooDeep, 35, 1},
                                           DepthCase{505, 60, 0, kTooDeepCritical, 95, 1},
                                           DepthCase{505, 0, 1, kTooDeep, 0, 1},
                                           DepthCase{505, 95, 1, kTooDeepCritical, 95, 1}),
                         test::CaseNames());

TEST_F(WeaponsTest, TheDepthWarningRepeatsEveryTickUntilBackAtFiveHundred) {
  s.subDepth = 510;
  Ticks(3);  // 510, then risen to 505, then 500
  EXPECT_EQ(log.Messages(), (Messages{"Submarine too deep!", "High Pressure!",
                                      "Submarine too deep!", "High Pressure!"}));
  EXPECT_EQ(s.subDepth, 500);
  EXPECT_EQ(s.subDamage, 70);
}

struct SightingCase {
  float distance;  // world units east of the submarine
  float depth;
  float alert;
  friend void PrintTo(const SightingCase& c, std::ostream* os) {
    *os << "a ship " << c.distance << " units east, the submarine at " << c.depth << " m: alert "
        << c.alert;
  }
  friend std::string TestName(const SightingCase& c) {
    return "AShip" + NameNumber(c.distance) + "UnitsEast" +
           (c.depth == 0 ? std::string("Surfaced") : "At" + NameNumber(c.depth) + "Metres");
  }
};

class SightingTest : public TickTest, public ::testing::WithParamInterface<SightingCase> {};

TEST_P(SightingTest, ASurfacedSubmarineIsSeenWithin2000Metres) {
  const SightingCase& c = GetParam();
  s.invulnerable = 1;
  s.subDepth = c.depth;
  PlaceShip(1, 750 + c.distance, 400);
  Ticks(1);
  EXPECT_EQ(s.shipRange[1], 10 * c.distance);
  EXPECT_EQ(s.shipAlert[1], c.alert) << "seen (2), then hunting at once this shallow (1)";
}

INSTANTIATE_TEST_SUITE_P(Ranges, SightingTest,
                         ::testing::Values(SightingCase{199, 0, 1}, SightingCase{200, 0, 0},
                                           SightingCase{100, 5, 0}),
                         test::CaseNames());

struct ShellCase {
  float type;
  float damage;
  friend void PrintTo(const ShellCase& c, std::ostream* os) {
    *os << ShipTypeOf(c.type).name << ": damage " << c.damage;
  }
  friend std::string TestName(const ShellCase& c) { return ShipTypeNamed(c.type); }
};

class ShellFireTest : public TickTest, public ::testing::WithParamInterface<ShellCase> {};

TEST_P(ShellFireTest, ASevenOfTwentyFiveIsAShellHit) {
  const ShellCase& c = GetParam();
  g.rng.Seed(SeedForFirstRoll(25, 7));
  s.subDepth = 10;
  PlaceShip(1, 800, 400, c.type);
  s.shipAlert[1] = 1;
  Ticks(1);
  EXPECT_EQ(log.Messages(), (Messages{"hit by shell!"}));
  EXPECT_EQ(s.subDamage, c.damage);
}

INSTANTIATE_TEST_SUITE_P(Types, ShellFireTest,
                         ::testing::Values(ShellCase{1, 20}, ShellCase{2, 15}, ShellCase{3, 10},
                                           ShellCase{4, 5}),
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

struct DrawCase {
  const char* what;
  float depth;
  float alert;
  float status;
  float offset;  // of the ship from the submarine, on both axes
  int draws;
  friend void PrintTo(const DrawCase& c, std::ostream* os) {
    *os << c.what << ": depth " << c.depth << ", alert " << c.alert << ", status " << c.status
        << ", offset " << c.offset << "; draws " << c.draws;
  }
  friend std::string TestName(const DrawCase& c) { return NameFromWords(c.what); }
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
  Random expected = g.rng;
  Ticks(1);
  for (int i = 0; i < c.draws; ++i) expected.Next();
  EXPECT_EQ(g.rng.Next(), expected.Next()) << c.what;
}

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

struct CollisionCase {
  int face;  // of the depth-charge roll
  float invulnerable;
  Messages messages;
  float depth;
  float damage;
  friend void PrintTo(const CollisionCase& c, std::ostream* os) {
    *os << "a roll of " << c.face << (c.invulnerable != 0 ? ", invulnerable" : "") << ": "
        << ::testing::PrintToString(c.messages) << ", depth " << c.depth << ", damage " << c.damage;
  }
  friend std::string TestName(const CollisionCase& c) {
    return "Roll" + NameNumber(c.face) + (c.invulnerable != 0 ? "Invulnerable" : "");
  }
};

class CollisionTest : public TickTest, public ::testing::WithParamInterface<CollisionCase> {};

TEST_P(CollisionTest, RammingDrivesTheSubmarineIntoDepthChargeRangeAtOnce) {
  const CollisionCase& c = GetParam();
  g.rng.Seed(SeedForFirstRoll(20, c.face));
  s.invulnerable = c.invulnerable;
  s.subDepth = 30;
  s.panel = 3;
  PlaceShip(1, 760, 410, 1, 10);
  SetPixel(g.screen, 10, 10, 15);
  Ticks(1);
  EXPECT_EQ(log.Messages(), c.messages);
  EXPECT_EQ(s.subDepth, c.depth);
  EXPECT_EQ(s.subDamage, c.damage);
  EXPECT_EQ(s.diveCtl, -1);
  EXPECT_EQ(s.shipAlert[1], 2);
  EXPECT_EQ(GetPixel(g.screen, 10, 10), 0) << "the open screen is blacked out";
}

const Messages kRammed = {"collided with enemy ship!"};
const Messages kRammedAndCharged = {"collided with enemy ship!", "depth charges hit hull!"};

INSTANTIATE_TEST_SUITE_P(Rolls, CollisionTest,
                         ::testing::Values(CollisionCase{7, 0, kRammedAndCharged, 105, 15 + 34},
                                           CollisionCase{1, 0, kRammed, 90, 15},
                                           CollisionCase{7, 1, kRammedAndCharged, 105, 0}),
                         test::CaseNames());

}  // namespace
}  // namespace tw
