// The game state's small operations: program-state names, the sunk list, directions, ship
// types, weapon kinds and the new-quest defaults.
#include "state/game_state.h"

#include <cmath>

namespace tw {

namespace {

// Lets GameState's float codes and counts serve as table indexes. Codes pass through TableIndex,
// which sends whatever does not fit to entry 0, and sunk counts through SaneSunkCount. The
// flying-weapon functions reach their fields through the member pointers of a FlyingWeapon, so one
// body serves all four kinds, while the mine functions check their slot against 1..kLastMine.
constexpr std::array<std::string_view, 10> kProgramStateNames = {
    "Starting", "Intro", "TitleMenu", "Help",       "Briefing",
    "LegSetUp", "AtSea", "GameOver",  "FinalScore", "Exited",
};

// The index a whole number 1..last stands for, or 0 when it is anything else.
std::size_t TableIndex(float value, std::size_t last) {
  // The negated comparison also catches NaN, which fails every ordering test. The range is settled
  // before the cast below, because converting a float that size_t cannot hold is undefined. A code
  // of 2.5 differs from its floor, 2, and gives 0.
  if (!(value >= 1.0f) || value > static_cast<float>(last) || value != std::floor(value)) return 0;
  return static_cast<std::size_t>(value);
}

// A sunk count the list can hold: whole, 0..kSunkListLimit - 1.
float SaneSunkCount(float count) {
  if (!(count >= 0.0f)) return 0.0f;
  constexpr float kMax = static_cast<float>(kSunkListLimit - 1);
  if (count > kMax) return kMax;
  return std::floor(count);
}

}  // namespace

std::string_view ProgramStateName(ProgramState state) {
  const auto index = static_cast<std::size_t>(state);
  // A negative value wraps to a huge size_t, so this one test covers both ends.
  if (index >= kProgramStateNames.size()) return "Unknown";
  return kProgramStateNames[index];
}

void AddSunkShip(GameState& state, float type) {
  // The count is repaired before the increment: a stored 2.7 becomes 2, then 3, and the type lands
  // in sunkList[3].
  state.sunkCount = SaneSunkCount(state.sunkCount) + 1.0f;
  const auto index = static_cast<std::size_t>(state.sunkCount);
  // Only ever grows, so earlier entries survive; the 31st sinking needs 32 entries because entry 0
  // is unused.
  if (state.sunkList.size() <= index) state.sunkList.resize(index + 1, 0.0f);
  state.sunkList[index] = type;
}

DirectionStep DirectionStepOf(float code) {
  return kDirectionSteps[TableIndex(code, kDirectionSteps.size() - 1)];
}

float TurnCounterClockwise(float code) {
  if (code != 9.0f) code += 1.0f;
  return code == 9.0f ? 1.0f : code;
}

float TurnClockwise(float code) {
  if (code != 0.0f) code -= 1.0f;
  return code == 0.0f ? 8.0f : code;
}

const ShipTypeInfo& ShipTypeOf(float type) {
  return kShipTypes[TableIndex(type, kShipTypes.size() - 1)];
}

const WeaponKind* FindWeaponKind(std::string_view name) {
  for (const WeaponKind& kind : kWeaponKinds) {
    if (kind.name == name) return &kind;
  }
  return nullptr;
}

bool InFlight(const GameState& state, const FlyingWeapon& weapon) {
  return state.*weapon.inFlight;
}

void Launch(GameState& state, const FlyingWeapon& weapon, float x, float y) {
  state.*weapon.x = x;
  state.*weapon.y = y;
  state.*weapon.inFlight = true;
}

void Remove(GameState& state, const FlyingWeapon& weapon) {
  state.*weapon.x = 0;
  state.*weapon.y = 0;
  state.*weapon.inFlight = false;
}

void RemoveWeaponsInFlight(GameState& state) {
  for (const FlyingWeapon& weapon : kFlyingWeapons) Remove(state, weapon);
}

bool MineLaid(const GameState& state, std::size_t slot) {
  // The range tests come first so that mineLaid is never read out of bounds.
  return slot >= 1 && slot <= kLastMine && state.mineLaid[slot];
}

void LayMineAt(GameState& state, std::size_t slot, float x, float y) {
  if (slot < 1 || slot > kLastMine) return;
  state.mineX[slot] = x;
  state.mineY[slot] = y;
  state.mineLaid[slot] = true;
}

void ClearMine(GameState& state, std::size_t slot) {
  if (slot < 1 || slot > kLastMine) return;
  state.mineX[slot] = 0;
  state.mineY[slot] = 0;
  state.mineLaid[slot] = false;
}

void LoadNewQuestDefaults(GameState& state) {
  for (const NewQuestItem& item : kNewQuestDefaults) {
    // NumberItem and TextItem each leave the other pointer null, so one assignment runs per item.
    if (item.number != nullptr) state.*item.number = item.value;
    if (item.text != nullptr) state.*item.text = item.textValue;
  }
}

}  // namespace tw
