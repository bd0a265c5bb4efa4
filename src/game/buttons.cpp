// HandleButton: the one routine behind every clickable box, with its table of 28 button codes.
#include "game/buttons.h"

#include <array>
#include <string_view>

#include "game/arrow.h"
#include "game/arsenal.h"
#include "game/game.h"
#include "game/panel_info.h"
#include "game/sea_view.h"
#include "game/text_print.h"
#include "input/mouse.h"

namespace tw {

namespace {

bool StrictlyInside(const GameState& s, float x1, float y1, float x2, float y2) {
  return x1 < s.mouseX && s.mouseX < x2 && y1 < s.mouseY && s.mouseY < y2;
}

// Speed and the ticks between moves go together; a speed off the lever keeps the old value.
void SetMoveEvery(GameState& s) {
  if (s.subSpeed == 0) s.moveEvery = -1;
  if (s.subSpeed == 5) s.moveEvery = 5;
  if (s.subSpeed == 10) s.moveEvery = 3;
  if (s.subSpeed == 15) s.moveEvery = 1;
}

void SetSpeed(Game& g, float knots) {
  g.state.subSpeed = knots;
  SetMoveEvery(g.state);
  DrawSpeedLever(g);
}

void ChangeSpeed(Game& g, float step, float limit) {
  if (g.state.subSpeed == limit) return;
  g.state.subSpeed += step;
  ShowPanelInfo(g);
  SetMoveEvery(g.state);
}

// A switch that is off goes to `on`; one that is on in either sense goes off.
void Toggle(float& value, float on) {
  value = value == 0 ? on : 0;
}

void TurnPeriscope(Game& g, float (*turn)(float)) {
  g.state.lookDir = turn(g.state.lookDir);
  if (g.state.panel != 4) return;
  DrawArrow(g, 74, 10, g.state.lookDir);  // the "Looking" dial
  DrawSeaView(g);
}

// The arsenal's quadrants, in the order of the codes that choose them.
struct Quadrant {
  std::string_view weapon;
  float x1, y1, x2, y2;
};
constexpr std::array<Quadrant, 5> kQuadrants = {{
    {"Warhead", 0, 0, 142, 67},
    {"Mine", 0, 68, 142, 140},
    {"Torpedo", 0, 141, 142, 199},
    {"Missile", 143, 0, 319, 137},
    {"Homing", 143, 138, 319, 199},
}};

void ChooseWeapon(Game& g, size_t index) {
  g.state.weaponName = kQuadrants[index].weapon;
  for (size_t i = 0; i < kQuadrants.size(); ++i) {
    const Quadrant& q = kQuadrants[i];
    DrawBox(g.screen, q.x1, q.y1, q.x2, q.y2, i == index ? 31 : 0);
  }
}

// One unit for weaponPrice. A full store (35 mines) takes the money all the same: that is the
// game's rule, kept on purpose.
void Buy(GameState& s, float& stock, bool room = true) {
  if (s.cash < s.weaponPrice) return;
  if (room) stock += 1;
  s.cash -= s.weaponPrice;
}

void Act(Game& g, int code) {
  GameState& s = g.state;
  switch (code) {
    case 1:  // the periscope picture of the control panel
      PrintCentered(g, 23, "    Periscope    ");
      s.panelChoice = 1;
      break;
    case 2:  // engine-speed lever
    case 3:
    case 4:
    case 5:
      SetSpeed(g, static_cast<float>((code - 2) * 5));
      break;
    case 6:  // rise
      Toggle(s.diveCtl, 1);
      break;
    case 7:  // dive
      Toggle(s.diveCtl, -1);
      break;
    case 8:  // faster
      ChangeSpeed(g, 5, 15);
      break;
    case 9:  // slower
      ChangeSpeed(g, -5, 0);
      break;
    case 10:  // left rudder
      Toggle(s.rudder, 1);
      break;
    case 11:  // right rudder
      Toggle(s.rudder, -1);
      break;
    case 12:  // periscope one step left
      TurnPeriscope(g, TurnRight);
      break;
    case 13:  // periscope one step right
      TurnPeriscope(g, TurnLeft);
      break;
    case 14:  // "Make streaks"
      Toggle(s.streaks, 1);
      break;
    case 15:  // choice of weapon in the arsenal
    case 16:
    case 17:
    case 18:
    case 19:
      ChooseWeapon(g, static_cast<size_t>(code - 15));
      break;
    case 20:  // the "Weapon Selected" line opens the arsenal
      MouseCursor(g, 1);
      s.panel = 5;
      WeaponsArsenal(g);
      break;
    case 21:  // "Fire Weapon"; the chart screen closes on seeing panel 6
      FireWeapon(g);
      s.panel = 6;
      break;
    case 22:  // title menu: begin a new quest
      s.panelChoice = 1;
      break;
    case 23:  // title menu: continue the saved quest
      s.panelChoice = 2;
      break;
    case 24:  // port purchases; torpedoes are not sold here
      Buy(s, s.warheads);
      break;
    case 25:
      Buy(s, s.mines, s.mines < static_cast<float>(kLastMine));
      break;
    case 26:
      Buy(s, s.missiles);
      break;
    case 27:
      Buy(s, s.homingDevices);
      break;
    case 28:  // title menu: how to play
      s.panelChoice = 3;
      break;
    default:
      break;
  }
}

// Only whole codes 1..28 name an action.
int CodeNumber(float code) {
  if (!(code >= 1 && code <= 28)) return 0;
  int n = static_cast<int>(code);
  return static_cast<float>(n) == code ? n : 0;
}

}  // namespace

void HandleButton(Game& g, float x1, float y1, float x2, float y2, float code) {
  if (code == g.state.panelChoice) return;
  if (!StrictlyInside(g.state, x1, y1, x2, y2)) return;
  MouseCursor(g, 2);
  SetTextColor(g.screen, 31);
  Act(g, CodeNumber(code));
  MouseCursor(g, 1);
}

}  // namespace tw
