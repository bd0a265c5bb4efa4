// The one program-wide game state every screen and the tick read and write in place, with the
// fixed data the game carries: directions, ship types, weapon kinds and the new-quest defaults.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace tw {

// The steps of the top-level flow; only the flow moves between them.
enum class ProgramState {
  Starting,
  Intro,
  TitleMenu,
  Help,
  Briefing,
  LegSetUp,
  AtSea,
  GameOver,
  FinalScore,
  Exited,
};

// "Starting", "Intro", ...; "Unknown" for a value outside the enum.
std::string_view ProgramStateName(ProgramState state);

// Tables are dimensioned 0..n and index 0 is never used, so a table of last index n has n + 1
// entries.
inline constexpr std::size_t kLastShip = 15;
inline constexpr std::size_t kLastMine = 35;
inline constexpr std::size_t kLastSunk = 30;
inline constexpr std::size_t kRequiredFileCount = 9;
inline constexpr std::size_t kFileNameMax = 12;
inline constexpr std::size_t kFontBytes = 10368;  // 128 glyphs of 9 x 9 bytes

// The highest sunkCount AddSunkShip makes, however bad the saved quest it started from (a leg
// has at most five ships, so no real quest comes near it).
inline constexpr std::size_t kSunkListLimit = 10000;

// The world map is cut into sectors, columns 1..kMapColumns and rows 1..kMapRows (mapCol,
// mapRow): the voyage never leaves them.
inline constexpr float kMapColumns = 4;
inline constexpr float kMapRows = 4;

using ShipTable = std::array<float, kLastShip + 1>;
using MineTable = std::array<float, kLastMine + 1>;
using MineFlags = std::array<bool, kLastMine + 1>;

// One file the start-up check looks for; `name` is at most kFileNameMax characters. A file that
// is there but that its reader cannot use is `damaged`.
struct RequiredFile {
  std::string name;
  bool missing = false;
  bool damaged = false;
};
using RequiredFileTable = std::array<RequiredFile, kRequiredFileCount + 1>;  // 1..9 used

// Palette levels of FadeColor: for each entry 0..255 its red, green and blue level (0, 1, 2).
using FadeLevels = std::array<std::array<float, 3>, 256>;

// The text font as loaded, 128 glyphs of 9 x 9 bytes.
using FontGlyphs = std::array<uint8_t, kFontBytes>;

// The game state: its members are the lines of state/state_fields.h, in that order.
struct GameState {
#define TW_STATE_FIELD(type, name, init) type name init;
#define TW_STATE_OFF_TABLE(type, name, init) type name init;
#include "state/state_fields.h"
#undef TW_STATE_FIELD
#undef TW_STATE_OFF_TABLE
};

// Counts one more sinking and stores the ship type at index sunkCount, growing the list past
// its 30 entries when needed. A count that is not a whole number in 0..kSunkListLimit - 1
// (from a bad saved quest) is first made one: rounded down, taken as 0 when negative or not a
// number, as kSunkListLimit - 1 when larger (a full list overwrites its last entry). So the
// sinking always lands among the entries 1..sunkCount that the earnings pay for.
void AddSunkShip(GameState& state, float type);

// --- Directions -------------------------------------------------------------------------

// Direction code 1..8, counter-clockwise from south-west; 9 is none.
struct DirectionStep {
  float dx;
  float dy;
};
inline constexpr std::array<DirectionStep, 10> kDirectionSteps = {{
    {0, 0},    // unused
    {-5, 5},   // 1 south-west
    {0, 5},    // 2 south
    {5, 5},    // 3 south-east
    {5, 0},    // 4 east
    {5, -5},   // 5 north-east
    {0, -5},   // 6 north
    {-5, -5},  // 7 north-west
    {-5, 0},   // 8 west
    {0, 0},    // 9 none
}};

// The code of no direction: a dial shows none.
inline constexpr float kNoDirection = 9;

// The step of a code; (0, 0) for anything but a whole code 1..9.
DirectionStep DirectionStepOf(float code);

// One code counter-clockwise, to port (N -> NW -> W): unless the code is 9 add 1, then 9
// becomes 1 (8 -> 1, and 9 -> 1). The left rudder and the periscope's left turn.
float TurnCounterClockwise(float code);
// One code clockwise, to starboard (N -> NE -> E): unless the code is 0 subtract 1, then 0
// becomes 8 (1 -> 8, and 0 -> 8). The right rudder and the periscope's right turn.
float TurnClockwise(float code);

// --- Ship types -------------------------------------------------------------------------

struct ShipTypeInfo {
  std::string_view name;
  float sunkAbove;  // sunk when shipStatus exceeds this
  float huntingSpeed;
  float shellDamage;
  float depthChargeDamage;
};

constexpr ShipTypeInfo MakeShipType(std::string_view name, float sunkAbove, float type) {
  return {name, sunkAbove, (7.0f - type) * 5, (5.0f - type) * 5, 37.0f - 3 * type};
}

inline constexpr std::array<ShipTypeInfo, 5> kShipTypes = {{
    {"", 0, 0, 0, 0},  // no such type
    MakeShipType("Destroyer", 99, 1),
    MakeShipType("Aircraft Carrier", 150, 2),
    MakeShipType("Heavy Cruiser", 190, 3),
    MakeShipType("Tanker", 50, 4),
}};

// The entry of type 1..4; the empty all-zero entry for anything else.
const ShipTypeInfo& ShipTypeOf(float type);

// --- Weapon kinds -----------------------------------------------------------------------

struct WeaponKind {
  std::string_view name;  // as in weaponName
  float GameState::*stock;
  float damage;  // added to shipStatus of the ship it reaches
};

inline constexpr std::array<WeaponKind, 5> kWeaponKinds = {{
    {"Warhead", &GameState::warheads, 100},
    {"Mine", &GameState::mines, 75},
    {"Torpedo", &GameState::torpedoes, 50},
    {"Missile", &GameState::missiles, 200},
    {"Homing", &GameState::homingDevices, 0},  // locks the ship instead of hurting it
}};

// The kind named exactly so, or nullptr.
const WeaponKind* FindWeaponKind(std::string_view name);

// --- Weapons in the water ---------------------------------------------------------------

// The four weapons that fly after launch, at most one of each kind: where each keeps its
// position and whether it is in flight.
struct FlyingWeapon {
  float GameState::*x;
  float GameState::*y;
  bool GameState::*inFlight;
};

inline constexpr FlyingWeapon kHomingFlight{&GameState::homingX, &GameState::homingY,
                                            &GameState::homingInFlight};
inline constexpr FlyingWeapon kMissileFlight{&GameState::missileX, &GameState::missileY,
                                             &GameState::missileInFlight};
inline constexpr FlyingWeapon kTorpedoFlight{&GameState::torpedoX, &GameState::torpedoY,
                                             &GameState::torpedoInFlight};
inline constexpr FlyingWeapon kWarheadFlight{&GameState::warheadX, &GameState::warheadY,
                                             &GameState::warheadInFlight};
inline constexpr std::array<FlyingWeapon, 4> kFlyingWeapons = {
    {kHomingFlight, kWarheadFlight, kMissileFlight, kTorpedoFlight}};

// The one test of a weapon's presence, whatever its coordinates.
bool InFlight(const GameState& state, const FlyingWeapon& weapon);
// Puts the weapon at (x, y) and in flight; one already in flight starts afresh from there.
void Launch(GameState& state, const FlyingWeapon& weapon, float x, float y);
// Takes the weapon out of the water; its position becomes (0, 0).
void Remove(GameState& state, const FlyingWeapon& weapon);
// Every weapon in flight removed: none outlives the leg it was fired in.
void RemoveWeaponsInFlight(GameState& state);

// Mine slots 1..kLastMine. A slot holds a mine from its laying until it goes off or the leg
// ends, wherever the frame has moved it; slots beyond the table hold none.
bool MineLaid(const GameState& state, std::size_t slot);
void LayMineAt(GameState& state, std::size_t slot, float x, float y);
// Empties the slot; its position becomes (0, 0).
void ClearMine(GameState& state, std::size_t slot);

// --- New-quest defaults -----------------------------------------------------------------

// One item of the defaults record: a numeric variable and its value, or the one text variable.
struct NewQuestItem {
  float GameState::*number;
  std::string GameState::*text;
  float value;
  std::string_view textValue;
};

constexpr NewQuestItem NumberItem(float GameState::*number, float value) {
  return {number, nullptr, value, {}};
}
constexpr NewQuestItem TextItem(std::string GameState::*text, std::string_view value) {
  return {nullptr, text, 0, value};
}

inline constexpr std::array<NewQuestItem, 24> kNewQuestDefaults = {{
    TextItem(&GameState::weaponName, "Warhead"),
    NumberItem(&GameState::subX, 750),
    NumberItem(&GameState::subY, 400),
    NumberItem(&GameState::subSpeed, 5),
    NumberItem(&GameState::lookDir, 3),
    NumberItem(&GameState::subHeading, 3),
    NumberItem(&GameState::cash, 20000),
    NumberItem(&GameState::torpedoes, 999),
    NumberItem(&GameState::mines, 20),
    NumberItem(&GameState::warheads, 10),
    NumberItem(&GameState::missiles, 2),
    NumberItem(&GameState::homingDevices, 10),
    NumberItem(&GameState::moveEvery, 5),
    NumberItem(&GameState::targetIdx, 1),
    NumberItem(&GameState::mapCol, 4),
    NumberItem(&GameState::mapRow, 2),
    NumberItem(&GameState::markerX, 100),
    NumberItem(&GameState::markerY, 55),
    NumberItem(&GameState::timeOfDay, 2),
    NumberItem(&GameState::subDamage, 0),
    NumberItem(&GameState::score, 0),
    NumberItem(&GameState::sunkCount, 0),
    NumberItem(&GameState::greyRampSet, 0),
    NumberItem(&GameState::panel, 0),
}};

// Assigns the 24 items of kNewQuestDefaults in their order; touches nothing else.
void LoadNewQuestDefaults(GameState& state);

// --- The table of state fields ----------------------------------------------------------

// Every variable and table of the state by its name, in one table: the JSON dump walks it, and
// so does anything else that needs every field. It holds the TW_STATE_FIELD lines of
// state/state_fields.h in their order, each under its member's name; the TW_STATE_OFF_TABLE
// members (the weapons' presence flags and the buffers messageSave, markerSave, fadeLevel,
// fontGlyphs) are not in it.
using StateMember =
    std::variant<float GameState::*, int16_t GameState::*, std::string GameState::*,
                 ShipTable GameState::*, MineTable GameState::*, std::vector<float> GameState::*,
                 ProgramState GameState::*, RequiredFileTable GameState::*>;

struct StateField {
  std::string_view name;
  StateMember member;
};

inline constexpr auto kStateFields = std::to_array<StateField>({
#define TW_STATE_FIELD(type, name, init) {#name, &GameState::name},
#define TW_STATE_OFF_TABLE(type, name, init)
#include "state/state_fields.h"
#undef TW_STATE_FIELD
#undef TW_STATE_OFF_TABLE
});

// Calls visit(name, member) for every field of kStateFields in order; the member is a
// reference of its own type (float&, int16_t&, std::string&, ShipTable&, MineTable&,
// std::vector<float>&, ProgramState&, RequiredFileTable&), const when the state is.
template <typename State, typename Visit>
requires std::same_as<std::remove_const_t<State>, GameState>
void ForEachStateField(State& state, Visit&& visit) {
  for (const StateField& field : kStateFields) {
    std::visit([&](auto member) { visit(field.name, state.*member); }, field.member);
  }
}

}  // namespace tw
