// HandleButton: the one routine behind every clickable box, with its table of 28 button codes.
#include "combat/buttons.h"

#include "game/arrow.h"
#include "combat/arsenal.h"
#include "game/game.h"
#include "combat/panel_info.h"
#include "game/sea_view.h"
#include "game/text_print.h"
#include "input/mouse.h"
#include "state/panels.h"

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
  if (g.state.panel != kPanelPeriscope) return;
  DrawArrow(g, 74, 10, g.state.lookDir);  // the "Looking" dial
  DrawSeaView(g);
}

void ChooseWeapon(Game& g, size_t index) {
  g.state.weaponName = kWeaponQuadrants[index].weapon;
  for (size_t i = 0; i < kWeaponQuadrants.size(); ++i) {
    const Box& q = kWeaponQuadrants[i].box;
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
    case kButtonPeriscope:
      g.lastPanelLabel = "    Periscope    ";  // ShowPanelLabel prints it again for no control
      PrintCentered(g, 23, g.lastPanelLabel);
      s.panelChoice = kChoicePeriscope;
      break;
    case kButtonStop:
    case kButtonSpeed5:
    case kButtonSpeed10:
    case kButtonSpeed15:
      SetSpeed(g, static_cast<float>((code - kButtonStop) * 5));
      break;
    case kButtonRise:
      Toggle(s.diveCtl, 1);
      break;
    case kButtonDive:
      Toggle(s.diveCtl, -1);
      break;
    case kButtonFaster:
      ChangeSpeed(g, 5, 15);
      break;
    case kButtonSlower:
      ChangeSpeed(g, -5, 0);
      break;
    case kButtonLeftRudder:
      Toggle(s.rudder, 1);
      break;
    case kButtonRightRudder:
      Toggle(s.rudder, -1);
      break;
    case kButtonLookLeft:
      TurnPeriscope(g, TurnCounterClockwise);
      break;
    case kButtonLookRight:
      TurnPeriscope(g, TurnClockwise);
      break;
    case kButtonStreaks:
      Toggle(s.streaks, 1);
      break;
    case kButtonWarhead:
    case kButtonMine:
    case kButtonTorpedo:
    case kButtonMissile:
    case kButtonHoming:
      ChooseWeapon(g, static_cast<size_t>(code - kButtonWarhead));
      break;
    case kButtonWeaponLine:
      ShowMouse(g);
      s.panel = kPanelArsenal;
      WeaponsArsenal(g);
      break;
    case kButtonFireWeapon:  // the chart screen closes on seeing the weapon fired
      FireWeapon(g);
      s.panel = kPanelWeaponFired;
      break;
    case kButtonNewQuest:
      s.panelChoice = kChoiceNewQuest;
      break;
    case kButtonContinueQuest:
      s.panelChoice = kChoiceContinueQuest;
      break;
    case kButtonBuyWarhead:  // torpedoes are not sold in ports
      Buy(s, s.warheads);
      break;
    case kButtonBuyMine:
      Buy(s, s.mines, s.mines < static_cast<float>(kLastMine));
      break;
    case kButtonBuyMissile:
      Buy(s, s.missiles);
      break;
    case kButtonBuyHoming:
      Buy(s, s.homingDevices);
      break;
    case kButtonHowToPlay:
      s.panelChoice = kChoiceHowToPlay;
      break;
    default:
      break;
  }
}

// Only whole codes 1..28 name an action.
int CodeNumber(float code) {
  if (!(code >= 1 && code <= kLastButtonCode)) return 0;
  int n = static_cast<int>(code);
  return static_cast<float>(n) == code ? n : 0;
}

}  // namespace

void HandleButton(Game& g, float x1, float y1, float x2, float y2, float code) {
  if (code == g.state.panelChoice) return;
  if (!StrictlyInside(g.state, x1, y1, x2, y2)) return;
  HideMouse(g);
  SetTextColor(g.screen, 31);
  Act(g, CodeNumber(code));
  ShowMouse(g);
}

void HandleButton(Game& g, const Box& box) {
  HandleButton(g, box.x1, box.y1, box.x2, box.y2, box.code);
}

}  // namespace tw
