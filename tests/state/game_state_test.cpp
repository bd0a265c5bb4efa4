// The game state: values at program start, the new-quest defaults, the sunk list and the
// fixed tables of directions, ship types and weapon kinds.
#include "state/game_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>

namespace tw {
namespace {

// Checks GameState and its lookup tables against values written out by hand. Tests that cover the
// whole state walk it with ForEachStateField, and the generic lambda picks its check by the type
// of the field, so a float added to the table is covered with no new line here. The new-quest test
// fills the state with a sentinel, calls LoadNewQuestDefaults and looks at what has changed. The
// remaining tests call a lookup or a small state operation directly, with codes and counts outside
// the valid range as well as inside it. Each test builds its own state, so their order does not
// matter.
constexpr float kSentinel = 7777.0f;
const char* const kSentinelText = "sentinel";

// Every field of the table set to a value no default uses, so an untouched field shows.
GameState SentinelState() {
  GameState state;
  // The lambda is instantiated per field type, and if constexpr drops the branches that would not
  // compile for that type. ProgramState and the required-file table match no branch and keep their
  // start values, so the sentinel proves nothing about them.
  ForEachStateField(state, [](std::string_view, auto& value) {
    using T = std::remove_reference_t<decltype(value)>;
    if constexpr (std::is_same_v<T, float>) {
      value = kSentinel;
    } else if constexpr (std::is_same_v<T, int16_t>) {
      value = 77;
    } else if constexpr (std::is_same_v<T, std::string>) {
      value = kSentinelText;
    } else if constexpr (std::is_same_v<T, ShipTable> || std::is_same_v<T, MineTable> ||
                         std::is_same_v<T, std::vector<float>>) {
      // Entries are overwritten in place, so a vector keeps the length it starts with.
      for (float& entry : value) entry = kSentinel;
    }
  });
  return state;
}

// The name under which the table lists a numeric member, or "" when it does not.
std::string_view FieldName(float GameState::*member) {
  for (const StateField& field : kStateFields) {
    // The entry holds one of several member-pointer types. get_if gives null for a text or table
    // member, which must be tested before the pointers are compared.
    const auto* candidate = std::get_if<float GameState::*>(&field.member);
    if (candidate != nullptr && *candidate == member) return field.name;
  }
  return "";
}

TEST(GameState, StartsAllZeroAndEmpty) {
  const GameState state;
  // The state is const here, so the type has to lose its const as well as its reference before it
  // can be compared with the plain types below.
  ForEachStateField(state, [](std::string_view name, const auto& value) {
    using T = std::remove_cvref_t<decltype(value)>;
    if constexpr (std::is_same_v<T, float> || std::is_same_v<T, int16_t>) {
      EXPECT_EQ(value, 0) << name;
    } else if constexpr (std::is_same_v<T, std::string>) {
      EXPECT_TRUE(value.empty()) << name;
    } else if constexpr (std::is_same_v<T, ProgramState>) {
      EXPECT_EQ(value, ProgramState::Starting);
    } else if constexpr (std::is_same_v<T, RequiredFileTable>) {
      for (const RequiredFile& file : value) EXPECT_TRUE(file.name.empty() && !file.missing);
    } else {
      // What is left over is the numeric tables and float lists, which can all be walked entry by
      // entry.
      for (float entry : value) EXPECT_EQ(entry, 0.0f) << name;
    }
  });
  // Slots are numbered from 1 and index 0 is a spare, so a table is one entry longer than its
  // highest slot number.
  EXPECT_EQ(state.sunkList.size(), kLastSunk + 1);
  EXPECT_EQ(state.shipX.size(), kLastShip + 1);
  EXPECT_EQ(state.mineX.size(), kLastMine + 1);
  // The walk above reaches only what the field table lists, so these members are checked by name.
  EXPECT_TRUE(state.messageSave.empty());
  EXPECT_TRUE(state.markerSave.empty());
  for (const auto& levels : state.fadeLevel) {
    for (float level : levels) EXPECT_EQ(level, 0.0f);
  }
  for (uint8_t byte : state.fontGlyphs) EXPECT_EQ(byte, 0);
}

TEST(NewQuestDefaults, AssignsTheTwentyFourItemsInOrderAndNothingElse) {
  struct Item {
    std::string_view name;
    float value;
  };
  // There are 23 numbers here. With the weapon name, the one text among the defaults, they make up
  // the 24 items.
  const Item expected[] = {
      {"subX", 750},     {"subY", 400},      {"subSpeed", 5},       {"lookDir", 3},
      {"subHeading", 3}, {"cash", 20000},    {"torpedoes", 999},    {"mines", 20},
      {"warheads", 10},  {"missiles", 2},    {"homingDevices", 10}, {"moveEvery", 5},
      {"targetIdx", 1},  {"mapCol", 4},      {"mapRow", 2},         {"markerX", 100},
      {"markerY", 55},   {"timeOfDay", 2},   {"subDamage", 0},      {"score", 0},
      {"sunkCount", 0},  {"greyRampSet", 0}, {"panel", 0},
  };

  // Item 1 is the weapon name; items 2..24 follow in the order above.
  ASSERT_EQ(kNewQuestDefaults.size(), 24u);
  EXPECT_EQ(kNewQuestDefaults[0].text, &GameState::weaponName);
  EXPECT_EQ(kNewQuestDefaults[0].textValue, "Warhead");
  // Index i is item i + 1, and expected leaves out the weapon name, hence i - 1: i = 1 is item 2
  // and must be subX. The size check above keeps expected[i - 1] inside its 23 entries.
  for (std::size_t i = 1; i < kNewQuestDefaults.size(); ++i) {
    EXPECT_EQ(FieldName(kNewQuestDefaults[i].number), expected[i - 1].name) << "item " << i + 1;
  }

  GameState state = SentinelState();
  LoadNewQuestDefaults(state);
  EXPECT_EQ(state.weaponName, "Warhead");
  std::map<std::string_view, float> defaults;
  for (const Item& item : expected) defaults[item.name] = item.value;
  ForEachStateField(state, [&](std::string_view name, const auto& value) {
    using T = std::remove_cvref_t<decltype(value)>;
    if constexpr (std::is_same_v<T, float>) {
      const auto it = defaults.find(name);
      // A field missing from the map must still hold the sentinel, so a stray assignment is
      // reported under its name. For example, cash must read 20000, while a field outside the list
      // must read 7777.
      EXPECT_EQ(value, it == defaults.end() ? kSentinel : it->second) << name;
    } else if constexpr (std::is_same_v<T, ShipTable> || std::is_same_v<T, MineTable> ||
                         std::is_same_v<T, std::vector<float>>) {
      // Tables are not among the defaults. A new quest sets sunkCount to 0 but leaves the old
      // entries of the sunk list where they are.
      for (float entry : value) EXPECT_EQ(entry, kSentinel) << name;
    }
  });
  // Named outright: these live on from quest to quest.
  EXPECT_EQ(state.subDepth, kSentinel);
  EXPECT_EQ(state.invulnerable, kSentinel);
  EXPECT_EQ(state.lockedShip, kSentinel);
  EXPECT_EQ(state.streaks, kSentinel);
  EXPECT_EQ(state.moveTick, kSentinel);
  EXPECT_EQ(state.shipTick, kSentinel);
}

TEST(SunkList, GrowsPastThirtyAndKeepsEveryEntry) {
  GameState state;
  // The types run 2, 3, 4, 1 and round again, so neighbouring entries differ and a shifted or
  // overwritten one is noticed.
  for (int i = 1; i <= 45; ++i) AddSunkShip(state, static_cast<float>(i % 4 + 1));
  EXPECT_EQ(state.sunkCount, 45.0f);
  ASSERT_GE(state.sunkList.size(), 46u);
  // The first ship goes to index 1, so 45 ships need at least 46 entries and index 0 stays 0.
  EXPECT_EQ(state.sunkList[0], 0.0f);
  for (size_t i = 1; i <= 45; ++i) {
    EXPECT_EQ(state.sunkList[i], static_cast<float>(i % 4 + 1)) << i;
  }
}

TEST(SunkList, BadCountsFromAFileAreMadeWholeAndInRange) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  constexpr auto kLimit = static_cast<float>(kSunkListLimit);
  struct Case {
    float countBefore;
    float countAfter;
  };
  // The old count is cut to a whole number, held between 0 and the limit, and then raised by one
  // if there is room: 2.5 becomes 2 and ends as 3, while -3 and NaN count as 0 and end as 1. At
  // the limit the count stays put.
  const Case cases[] = {
      {-3, 1},  {-kInf, 1},     {std::nanf(""), 1}, {2.5f, 3},        {0.75f, 1},
      {30, 31}, {1e9f, kLimit}, {kInf, kLimit},     {kLimit, kLimit},
  };
  for (const Case& c : cases) {
    GameState state;
    state.sunkCount = c.countBefore;
    AddSunkShip(state, 3);
    EXPECT_EQ(state.sunkCount, c.countAfter) << c.countBefore;
    const auto index = static_cast<std::size_t>(state.sunkCount);
    // This must stop the test, because the next line indexes the list with the same number.
    ASSERT_LT(index, state.sunkList.size()) << c.countBefore;
    // The new ship is always found at the new count. With a full list that is the last slot, whose
    // earlier entry is replaced.
    EXPECT_EQ(state.sunkList[index], 3.0f) << c.countBefore;
    EXPECT_LE(state.sunkList.size(), kSunkListLimit + 1);
  }
}

TEST(Directions, TurningWrapsAtBothEnds) {
  struct Case {
    float code;
    float counterClockwise;
    float clockwise;
  };
  // Counter-clockwise adds one to the code and clockwise takes one away, with 8 and 1 joined.
  // Codes 0 and 9 lie off the ring, and both turn to 1 one way and to 8 the other.
  const Case cases[] = {
      {1, 2, 8}, {2, 3, 1}, {4, 5, 3}, {6, 7, 5},  // north: to north-west, to north-east
      {7, 8, 6}, {8, 1, 7}, {9, 1, 8},             // "none" turns onto the compass
      {0, 1, 8},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TurnCounterClockwise(c.code), c.counterClockwise) << c.code;
    EXPECT_EQ(TurnClockwise(c.code), c.clockwise) << c.code;
  }
  // Eight turns must lead back to the start from every heading, and one turn each way must cancel
  // out.
  for (float code = 1; code <= 8; ++code) {
    float turned = code;
    for (int i = 0; i < 8; ++i) turned = TurnCounterClockwise(turned);
    EXPECT_EQ(turned, code);
    EXPECT_EQ(TurnClockwise(TurnCounterClockwise(code)), code);
  }
}

TEST(Directions, StepsFollowTheCompassWithSouthDown) {
  struct Case {
    float code;
    float dx;
    float dy;
  };
  // World y grows toward the south, so south-west, code 1, is -5 in x and +5 in y. A fraction is
  // not cut to a code: 2.5 gives no step, not the step of 2.
  const Case cases[] = {
      {1, -5, 5},
      {2, 0, 5},
      {3, 5, 5},
      {4, 5, 0},
      {5, 5, -5},
      {6, 0, -5},
      {7, -5, -5},
      {8, -5, 0},
      {9, 0, 0},
      // Not a direction code: no step, and no read outside the table.
      {0, 0, 0},
      {10, 0, 0},
      {-1, 0, 0},
      {2.5f, 0, 0},
      {std::nanf(""), 0, 0},
      {1e30f, 0, 0},
  };
  for (const Case& c : cases) {
    const DirectionStep step = DirectionStepOf(c.code);
    EXPECT_EQ(step.dx, c.dx) << c.code;
    EXPECT_EQ(step.dy, c.dy) << c.code;
  }
}

TEST(ShipTypes, NumbersOfEachType) {
  struct Case {
    float type;
    std::string_view name;
    float sunkAbove;
    float huntingSpeed;
    float shellDamage;
    float depthChargeDamage;
  };
  // A type that is not exactly 1 to 4 gives an entry with an empty name and zeros, so callers can
  // read the reference without a test; 1.5 is not taken for a destroyer.
  const Case cases[] = {
      {1, "Destroyer", 99, 30, 20, 34},
      {2, "Aircraft Carrier", 150, 25, 15, 31},
      {3, "Heavy Cruiser", 190, 20, 10, 28},
      {4, "Tanker", 50, 15, 5, 25},
      {0, "", 0, 0, 0, 0},
      {5, "", 0, 0, 0, 0},
      {1.5f, "", 0, 0, 0, 0},
      {-1, "", 0, 0, 0, 0},
      {std::nanf(""), "", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const ShipTypeInfo& info = ShipTypeOf(c.type);
    EXPECT_EQ(info.name, c.name) << c.type;
    EXPECT_EQ(info.sunkAbove, c.sunkAbove) << c.type;
    EXPECT_EQ(info.huntingSpeed, c.huntingSpeed) << c.type;
    EXPECT_EQ(info.shellDamage, c.shellDamage) << c.type;
    EXPECT_EQ(info.depthChargeDamage, c.depthChargeDamage) << c.type;
  }
}

TEST(WeaponKinds, NamesInOrderEachWithItsOwnStock) {
  GameState state;
  // Five different stocks, numbered in table order, show at once if a kind points at the stock of
  // another.
  state.warheads = 1;
  state.mines = 2;
  state.torpedoes = 3;
  state.missiles = 4;
  state.homingDevices = 5;
  const std::string_view names[] = {"Warhead", "Mine", "Torpedo", "Missile", "Homing"};
  for (std::size_t i = 0; i < kWeaponKinds.size(); ++i) {
    const WeaponKind* kind = FindWeaponKind(names[i]);
    // Addresses are compared, so the lookup must return the table's own entry and not an equal
    // copy.
    ASSERT_EQ(kind, &kWeaponKinds[i]) << names[i];
    EXPECT_EQ(state.*kind->stock, static_cast<float>(i + 1)) << names[i];
  }
  EXPECT_EQ(FindWeaponKind("Warhead")->damage, 100.0f);
  EXPECT_EQ(FindWeaponKind("Mine")->damage, 75.0f);
  EXPECT_EQ(FindWeaponKind("Torpedo")->damage, 50.0f);
  EXPECT_EQ(FindWeaponKind("Missile")->damage, 200.0f);
  EXPECT_EQ(FindWeaponKind("Homing")->damage, 0.0f);
  // Letter case counts, and an unknown name gives null, so a caller has to test the pointer before
  // using it.
  EXPECT_EQ(FindWeaponKind("torpedo"), nullptr);
  EXPECT_EQ(FindWeaponKind(""), nullptr);
}

// Presence is the weapon's own: one at the origin is in flight, and a mine slot outside the
// table (from a count that went wrong) is never laid nor written.
TEST(WeaponsInTheWater, PresenceIsNotReadFromThePosition) {
  GameState state;
  for (const FlyingWeapon& weapon : kFlyingWeapons) {
    EXPECT_FALSE(InFlight(state, weapon));
    // The origin is used on purpose: a check that took zero coordinates for "not there" would fail
    // here.
    Launch(state, weapon, 0, 0);
    EXPECT_TRUE(InFlight(state, weapon));
  }
  Remove(state, kMissileFlight);
  EXPECT_FALSE(InFlight(state, kMissileFlight));
  EXPECT_TRUE(InFlight(state, kTorpedoFlight));

  const GameState before = state;
  // Valid slots run from 1 to kLastMine. These are the spare index 0, the first slot past the end
  // and one far beyond it; laying and clearing must both leave the tables as they were.
  for (std::size_t slot : {std::size_t{0}, kLastMine + 1, std::size_t{1000}}) {
    LayMineAt(state, slot, 100, 100);
    EXPECT_FALSE(MineLaid(state, slot)) << slot;
    ClearMine(state, slot);
  }
  EXPECT_EQ(state.mineX, before.mineX);
  EXPECT_EQ(state.mineLaid, before.mineLaid);
  LayMineAt(state, kLastMine, 0, 0);
  EXPECT_TRUE(MineLaid(state, kLastMine));
  ClearMine(state, kLastMine);
  EXPECT_FALSE(MineLaid(state, kLastMine));
}

TEST(ProgramStates, NamesAsTheFlowCallsThem) {
  const std::string_view names[] = {"Starting", "Intro", "TitleMenu", "Help",       "Briefing",
                                    "LegSetUp", "AtSea", "GameOver",  "FinalScore", "Exited"};
  // The names are matched by enumerator number, so a state inserted in the middle of the enum must
  // be inserted here at the same place.
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(ProgramStateName(static_cast<ProgramState>(i)), names[i]);
  }
  // A scoped enum can hold a number that has no enumerator, so both ends beyond the ten names are
  // tried.
  EXPECT_EQ(ProgramStateName(static_cast<ProgramState>(10)), "Unknown");
  EXPECT_EQ(ProgramStateName(static_cast<ProgramState>(-1)), "Unknown");
}

}  // namespace
}  // namespace tw
