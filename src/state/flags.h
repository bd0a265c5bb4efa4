// The values the state's flags and small codes take, by name. The state holds them as reals
// (the state JSON and the saved quest keep the numbers); these are the reals they hold.
#pragma once

#include "state/game_state.h"

namespace tw {

// A plain flag: chartShown, newTarget, streaks, greyRampSet, invulnerable, typeOut,
// keepPalette.
inline constexpr float kOff = 0;
inline constexpr float kOn = 1;

inline bool IsOn(float flag) {
  return flag == kOn;
}

// A switch that is off goes to `on`; one that is on in either sense goes off.
inline void Toggle(float& value, float on) {
  value = value == kOff ? on : kOff;
}

// diveCtl: the depth control.
inline constexpr float kHoldDepth = 0;
inline constexpr float kRise = 1;
inline constexpr float kDive = -1;

// rudder: left turns the heading counter-clockwise, right clockwise.
inline constexpr float kAmidships = 0;
inline constexpr float kLeftRudder = 1;
inline constexpr float kRightRudder = -1;

// voyageEnd: how the leg stands.
inline constexpr float kLegRunning = 0;
inline constexpr float kLegOver = 1;        // the next leg begins
inline constexpr float kSubmarineLost = 2;  // the quest ends

// shipAlert: a ship's pursuit of the submarine.
inline constexpr float kShipCalm = 0;       // it keeps its course
inline constexpr float kShipHunting = 1;    // at its hunting speed
inline constexpr float kShipFollowing = 2;  // at 5 knots, after it attacked or saw the submarine

// timeOfDay: each leg is fought by night or by day.
inline constexpr float kNight = 1;
inline constexpr float kDay = 2;

// The submarine is lost above 99 percent damage.
inline bool SubmarineLost(const GameState& s) {
  return s.subDamage > 99;
}

}  // namespace tw
