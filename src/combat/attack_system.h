// The Attack System, the second chart panel: the "Weapon Selected" line that opens the arsenal
// and "Fire Weapon", their boxes and codes, and the target and weapon read-outs.
#pragma once

#include <string>

#include "combat/buttons.h"

namespace tw {

struct GameState;

inline constexpr int kButtonWeaponLine = 20;  // "Weapon Selected": opens the arsenal
inline constexpr int kButtonFireWeapon = 21;

// Offered while the left button is down. The edges are exclusive, so the two share no row.
inline constexpr Box kWeaponLineBox = {15, 173, 278, 187, kButtonWeaponLine};
inline constexpr Box kFireWeaponBox = {16, 186, 94, 198, kButtonFireWeapon};

// What a press on the two boxes led to.
enum class AttackPress { Nothing, BackFromArsenal, Fired };

// Offers the weapon line, then (unless it opened the arsenal) "Fire Weapon". After the arsenal
// the caller redraws its screen; after a shot its screen ends.
AttackPress OfferAttackBoxes(Game& g);

// The information area of the Attack System.
void DrawAttackSystem(Game& g);
// The dial of the target's heading; a hunting ship shows none (kNoDirection).
void DrawTargetHeading(Game& g, float direction);

// The read-out lines, about ship targetIdx (a ship number outside the table reads as zeros).
std::string TargetTypeLine(const GameState& s);
std::string TargetRangeLine(const GameState& s);
std::string TargetSpeedLine(const GameState& s);
std::string WeaponLine(const GameState& s);

// What codes 20 and 21 do; false for any other code (HandleButton's dispatch).
bool AttackSystemAction(Game& g, int code);

}  // namespace tw
