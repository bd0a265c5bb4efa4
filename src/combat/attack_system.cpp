// The Attack System: the target and weapon read-outs, and the two boxes that open the arsenal
// and fire.
#include "combat/attack_system.h"

#include "base/number_text.h"
#include "combat/arsenal.h"
#include "combat/firing.h"
#include "combat/panel_info.h"
#include "combat/panel_text.h"
#include "game/arrow.h"
#include "game/game.h"
#include "input/mouse.h"
#include "state/flags.h"
#include "state/panels.h"
#include "state/ship_index.h"

namespace tw {

namespace {

constexpr float kHeadingDialX = 290;
constexpr float kHeadingDialY = 150;

// An entry of a ship table for a ship number that may come from anywhere (a stale or bad
// targetIdx): numbers outside the table read as 0 rather than reaching past it.
float ShipEntry(const ShipTable& table, float ship) {
  const size_t i = ShipSlot(ship);
  return i == 0 ? 0 : table[i];
}

float SelectedStock(const GameState& s) {
  const WeaponKind* kind = FindWeaponKind(s.weaponName);
  return kind ? s.*(kind->stock) : 0;
}

}  // namespace

std::string TargetTypeLine(const GameState& s) {
  return "Selected target    " + std::string(ShipTypeOf(ShipEntry(s.shipType, s.targetIdx)).name);
}

std::string TargetRangeLine(const GameState& s) {
  return "Target Range    " + NumberText(ShipEntry(s.shipRange, s.targetIdx)) + " meters";
}

std::string TargetSpeedLine(const GameState& s) {
  return "Target Speed     " + NumberText(ShipEntry(s.shipSpeed, s.targetIdx)) + " knots";
}

std::string WeaponLine(const GameState& s) {
  return "Weapon Selected    " + s.weaponName + " - " + NumberText(SelectedStock(s));
}

void DrawTargetHeading(Game& g, float direction) {
  DrawArrow(g, kHeadingDialX, kHeadingDialY, direction);
}

void DrawAttackSystem(Game& g) {
  GameState& s = g.state;
  FillBox(g.screen, 140, 150, 239, 174, 0);
  PanelText(g, 19, 159, TargetRangeLine(s), 66);
  PanelText(g, 19, 171, TargetSpeedLine(s), 64);
  DrawTargetHeading(g, ShipEntry(s.shipHeading, s.targetIdx));
  // Wiping after the two lines are written is the game's own order: a fresh target shows
  // only their left part until the next refresh.
  if (IsOn(s.newTarget)) {
    FillBox(g.screen, 130, kInfoAreaTop, 269, 190, 0);
    s.newTarget = kOff;
  }
  PanelText(g, 19, 146, TargetTypeLine(s), 67);
  PanelText(g, 19, 183, WeaponLine(s), 64);
  PanelText(g, 19, 195, "Fire Weapon", 63);
}

AttackPress OfferAttackBoxes(Game& g) {
  HandleButton(g, kWeaponLineBox);
  // The arsenal drew over everything.
  if (g.state.panel == kPanelArsenal) return AttackPress::BackFromArsenal;
  HandleButton(g, kFireWeaponBox);
  return g.state.panel == kPanelWeaponFired ? AttackPress::Fired : AttackPress::Nothing;
}

bool AttackSystemAction(Game& g, int code) {
  switch (code) {
    case kButtonWeaponLine:
      ShowMouse(g);
      g.state.panel = kPanelArsenal;
      WeaponsArsenal(g);
      return true;
    case kButtonFireWeapon:  // the chart screen closes on seeing the weapon fired
      FireWeapon(g);
      g.state.panel = kPanelWeaponFired;
      return true;
    default:
      return false;
  }
}

}  // namespace tw
