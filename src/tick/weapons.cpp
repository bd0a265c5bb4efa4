// Weapons in flight, mines, the depth limit and the enemy's attacks: the combat steps that the
// simulation tick runs in its fixed order.
#include "tick/weapons.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "base/rounding.h"
#include "combat/panel_info.h"
#include "display/screen.h"
#include "game/chart_view.h"
#include "game/colours.h"
#include "game/game.h"
#include "game/text_print.h"
#include "state/flags.h"
#include "state/panels.h"
#include "state/sea_area.h"
#include "state/ship_index.h"

namespace tw {

namespace {

// Half-widths of the hit boxes around a ship: below and above its position on each axis.
constexpr float kGuidedBelow = 20;  // homing device, missile
constexpr float kGuidedAbove = 15;
constexpr float kRunnerBelow = 15;  // torpedo, warhead, mine
constexpr float kRunnerAbove = 10;
constexpr float kAlarmReach = 50;     // a torpedo or warhead passing close
constexpr float kCloseQuarters = 25;  // collision and depth charges

// Steps are per axis and per update, so a device that is off on both axes moves 5 along each. With
// three ships in the tick's loop it covers 15 along an axis in one tick.
constexpr float kHomingStep = 5;
constexpr float kMissileStep = 10;
constexpr float kLockedStep = 5;

// With four ships in the loop a warhead expires after 25 ticks, with one ship after 100.
constexpr float kWarheadLife = 100;  // updates, not ticks
constexpr float kTankerType = 4;
constexpr float kTankerRunSpeed = 15;

constexpr float kCrushDepth = 500;
constexpr float kPressureDamage = 35;
constexpr float kCriticalDamage = 90;
constexpr float kSeenWithin = 2000;  // metres, surfaced
constexpr float kShellRange = 2250;  // metres
constexpr float kShellDepth = 20;    // shells reach a submarine shallower than this
constexpr float kRammingDepth = 60;  // keels reach a submarine shallower than this
constexpr float kChargesFrom = 55;   // depth charges work strictly between these
constexpr float kChargesTo = 450;
constexpr float kRamDrive = 60;
constexpr float kChargeDrive = 15;

// A name that FindWeaponKind does not find gives 0: the hit is still handled by ShipHit but adds
// no damage.
float Damage(std::string_view weapon) {
  const WeaponKind* kind = FindWeaponKind(weapon);
  return kind != nullptr ? kind->damage : 0;
}

bool InShipBox(const GameState& s, float x, float y, std::size_t j, float below, float above) {
  return InsideBox(x, y, s.shipX[j], s.shipY[j], below, above);
}

// shipStatus adds up damage until ShipHit replaces the sum with -1. Code that adds damage must
// check this first, or it would add to the sunk mark.
bool Afloat(const GameState& s, std::size_t j) {
  return s.shipStatus[j] != -1;
}

// One axis of a steering weapon: toward the aim, or the last step again when level with it.
float SteerStep(float from, float aim, float size, float last) {
  // Repeating the last step makes a weapon swing about its aim: at 100 with aim 100 and last step
  // 5 it goes to 105, back to 100, then to 95. A last step of 0 leaves the axis still.
  if (aim > from) return size;
  if (aim < from) return -size;
  return last;
}

// The steps are references into the game state and stay there for the next update, because
// SteerStep needs the last one when an axis is level.
void SteerToward(float& x, float& y, float& stepX, float& stepY, const GameState& s,
                 std::size_t ship, float size) {
  stepX = SteerStep(x, s.shipX[ship], size, stepX);
  stepY = SteerStep(y, s.shipY[ship], size, stepY);
  x += stepX;
  y += stepY;
}

// The torpedo and the nuclear warhead run alike; only their variables and damage differ.
struct Runner {
  FlyingWeapon flight;
  float GameState::*runX;  // straight-run step of the launch
  float GameState::*runY;
  float GameState::*stepX;  // steering pair toward the locked ship
  float GameState::*stepY;
  std::string_view weapon;
};

constexpr Runner kTorpedo{
    kTorpedoFlight,           &GameState::torpedoDX,    &GameState::torpedoDY,
    &GameState::torpedoStepX, &GameState::torpedoStepY, "Torpedo",
};
constexpr Runner kWarhead{
    kWarheadFlight,           &GameState::warheadDX,    &GameState::warheadDY,
    &GameState::warheadStepX, &GameState::warheadStepY, "Warhead",
};

// A passing runner sets a warship hunting; a tanker only runs faster.
void SoundAlarm(GameState& s, std::size_t j) {
  if (s.shipType[j] == kTankerType) {
    s.shipSpeed[j] = kTankerRunSpeed;
  } else {
    s.shipAlert[j] = kShipHunting;
  }
}

// A weapon's one-pixel marker is erased before the weapon moves, within the chart's sea.
void ErasePixelMarker(Game& g, float x, float y) {
  if (!IsOn(g.state.chartShown)) return;
  ChartSeaOnly clip(g.screen, ChartPixel(x), ChartPixel(y), kMarkerReach);
  SetPixel(g.screen, ChartPixel(x), ChartPixel(y), kSeaColour);
}

void AdvanceRunner(Game& g, const Runner& w) {
  GameState& s = g.state;
  float& x = s.*w.flight.x;
  float& y = s.*w.flight.y;
  ErasePixelMarker(g, x, y);
  if (s.lockedShip == 0) {
    x += s.*w.runX;
    y += s.*w.runY;
  } else {
    SteerToward(x, y, s.*w.stepX, s.*w.stepY, s, ShipSlot(s.lockedShip), kLockedStep);
  }
  const int ships = static_cast<int>(ShipsUpTo(s.shipCount));
  for (int j = 1; j <= ships; ++j) {
    const auto slot = static_cast<std::size_t>(j);
    if (InShipBox(s, x, y, slot, kAlarmReach, kAlarmReach) && s.shipAlert[slot] != kShipHunting) {
      SoundAlarm(s, slot);
    }
    if (InShipBox(s, x, y, slot, kRunnerBelow, kRunnerAbove) && Afloat(s, slot)) {
      s.shipStatus[slot] += Damage(w.weapon);
      ShipHit(g, static_cast<float>(j));
      Remove(s, w.flight);
      return;
    }
  }
}

// The lowest-numbered ship still afloat, or 0 when the whole fleet is sunk.
float FirstShipAfloat(const GameState& s) {
  const int ships = static_cast<int>(ShipsUpTo(s.shipCount));
  for (int j = 1; j <= ships; ++j) {
    if (Afloat(s, static_cast<std::size_t>(j))) return static_cast<float>(j);
  }
  return 0;
}

void Hurt(Game& g, float amount) {
  if (!IsOn(g.state.invulnerable)) g.state.subDamage += amount;
}

void WarnIfCritical(Game& g) {
  if (g.state.subDamage > kCriticalDamage) ShowMessage(g, "critical damage!");
}

// One chance in `sides`: the face 7 of INT(RND * sides) + 1.
bool RollSeven(Game& g, float sides) {
  // For 25 sides a random number of 0.25 gives 6.25, cut to 6, plus 1 is 7: a hit. Numbers from
  // 0.24 up to 0.28 do so, one twenty-fifth of the range from 0 to 1.
  return Int(g.rng.Next() * sides) + 1 == 7;
}

// A blow to the hull: the open screen goes black and the submarine dives.
void Shaken(Game& g) {
  if (g.state.panel != kPanelGameScreen) FillBox(g.screen, 0, 0, 319, 199, 0);
  g.state.diveCtl = kDive;
}

void ShellFire(Game& g, std::size_t i) {
  GameState& s = g.state;
  if (!(s.subDepth < kShellDepth && s.shipAlert[i] > kShipCalm && s.shipRange[i] < kShellRange &&
        Afloat(s, i))) {
    return;
  }
  if (!RollSeven(g, 25)) return;
  ShowMessage(g, "hit by shell!");
  Hurt(g, ShipTypeOf(s.shipType[i]).shellDamage);
  WarnIfCritical(g);
}

bool AtCloseQuarters(const GameState& s, std::size_t i) {
  return InShipBox(s, s.subX, s.subY, i, kCloseQuarters, kCloseQuarters) && Afloat(s, i);
}

void Collision(Game& g, std::size_t i) {
  GameState& s = g.state;
  if (!(AtCloseQuarters(s, i) && s.subDepth < kRammingDepth)) return;
  Shaken(g);
  ShowMessage(g, "collided with enemy ship!");
  Hurt(g, s.shipSpeed[i] + 5);
  WarnIfCritical(g);
  s.shipAlert[i] = kShipFollowing;
  s.subDepth += kRamDrive;
}

void DepthCharges(Game& g, std::size_t i) {
  GameState& s = g.state;
  if (!(AtCloseQuarters(s, i) && s.subDepth > kChargesFrom && s.subDepth < kChargesTo)) return;
  if (!RollSeven(g, 20)) return;
  Shaken(g);
  ShowMessage(g, "depth charges hit hull!");
  Hurt(g, ShipTypeOf(s.shipType[i]).depthChargeDamage);
  WarnIfCritical(g);
  s.shipAlert[i] = kShipFollowing;
  s.subDepth += kChargeDrive;
}

}  // namespace

// The edges themselves miss. For a ship at 100 with 15 below and 10 above, 86 and 109 are inside,
// 85 and 110 outside.
bool InsideBox(float x, float y, float cx, float cy, float below, float above) {
  return x > cx - below && x < cx + above && y > cy - below && y < cy + above;
}

void UpdateHoming(Game& g) {
  GameState& s = g.state;
  if (!InFlight(s, kHomingFlight)) return;
  ErasePixelMarker(g, s.homingX, s.homingY);
  const std::size_t t = ShipSlot(s.targetIdx);
  SteerToward(s.homingX, s.homingY, s.homingStepX, s.homingStepY, s, t, kHomingStep);
  if (InShipBox(s, s.homingX, s.homingY, t, kGuidedBelow, kGuidedAbove)) {
    s.lockedShip = s.targetIdx;
    s.shipAlert[t] = kShipHunting;
    Remove(s, kHomingFlight);
  }
}

void UpdateMissile(Game& g) {
  GameState& s = g.state;
  if (!InFlight(s, kMissileFlight)) return;
  if (IsOn(s.chartShown)) {
    ChartSeaOnly clip(g.screen, ChartPixel(s.missileX), ChartPixel(s.missileY), kMarkerReach);
    FillBox(g.screen, ChartPixel(s.missileX) - 1, ChartPixel(s.missileY) - 1,
            ChartPixel(s.missileX) + 1, ChartPixel(s.missileY) + 1, kSeaColour);
  }
  // The missile shares the homing device's pair.
  SteerToward(s.missileX, s.missileY, s.homingStepX, s.homingStepY, s, ShipSlot(s.targetIdx),
              kMissileStep);
  const int ships = static_cast<int>(ShipsUpTo(s.shipCount));
  for (int j = 1; j <= ships; ++j) {
    const auto slot = static_cast<std::size_t>(j);
    if (InShipBox(s, s.missileX, s.missileY, slot, kGuidedBelow, kGuidedAbove) && Afloat(s, slot)) {
      s.shipStatus[slot] += Damage("Missile");
      ShipHit(g, static_cast<float>(j));
      Remove(s, kMissileFlight);
      return;
    }
  }
}

void UpdateTorpedo(Game& g) {
  if (InFlight(g.state, kTorpedoFlight)) AdvanceRunner(g, kTorpedo);
}

void UpdateWarhead(Game& g) {
  GameState& s = g.state;
  if (!InFlight(s, kWarheadFlight)) return;
  AdvanceRunner(g, kWarhead);
  s.warheadTicks += 1;
  if (s.warheadTicks >= kWarheadLife) Remove(s, kWarheadFlight);
}

void ShipHit(Game& g, float j) {
  GameState& s = g.state;
  const std::size_t slot = ShipSlot(j);
  if (s.shipStatus[slot] > ShipTypeOf(s.shipType[slot]).sunkAbove) s.shipStatus[slot] = -1;
  ShowMessage(g, "weapon hit target");
  if (Afloat(s, slot)) return;
  if (j == s.lockedShip) s.lockedShip = 0;
  ShowMessage(g, "ship sunk");
  AddSunkShip(s, s.shipType[slot]);
  if (j == s.targetIdx) {
    const float next = FirstShipAfloat(s);
    if (next != 0) s.targetIdx = next;
    if (IsOn(s.chartShown)) {
      s.newTarget = kOn;
      ShowPanelInfo(g);
    }
  }
  if (FirstShipAfloat(s) == 0) s.voyageEnd = kLegOver;
}

void CheckMines(Game& g) {
  GameState& s = g.state;
  const int ships = static_cast<int>(ShipsUpTo(s.shipCount));
  const int mines = static_cast<int>(MinesUpTo(s.mineCount));
  for (int j = 1; j <= ships; ++j) {
    const auto ship = static_cast<std::size_t>(j);
    for (int i = 1; i <= mines; ++i) {
      const auto slot = static_cast<std::size_t>(i);
      if (!MineLaid(s, slot)) continue;
      if (InShipBox(s, s.mineX[slot], s.mineY[slot], ship, kRunnerBelow, kRunnerAbove) &&
          Afloat(s, ship)) {
        s.shipStatus[ship] += Damage("Mine");
        ShipHit(g, static_cast<float>(j));
        ClearMine(s, slot);
      }
    }
  }
}

void CheckDepthLimit(Game& g) {
  GameState& s = g.state;
  if (!(s.subDepth > kCrushDepth)) return;
  ShowMessage(g, "Submarine too deep!");
  ShowMessage(g, "High Pressure!");
  Hurt(g, kPressureDamage);
  s.diveCtl = kRise;
  WarnIfCritical(g);
}

void EnemyAttacks(Game& g) {
  GameState& s = g.state;
  const int ships = static_cast<int>(ShipsUpTo(s.shipCount));
  for (int n = 1; n <= ships; ++n) {
    const auto i = static_cast<std::size_t>(n);
    ComputeRange(g, static_cast<float>(n));
    if (s.subDepth == 0 && s.shipRange[i] < kSeenWithin) s.shipAlert[i] = kShipFollowing;
    ShellFire(g, i);
    if (s.shipAlert[i] == kShipFollowing && s.subDepth < kRammingDepth) {
      s.shipAlert[i] = kShipHunting;
    }
    Collision(g, i);
    DepthCharges(g, i);
  }
}

}  // namespace tw
