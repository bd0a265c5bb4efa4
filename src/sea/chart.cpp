// The navigation chart screen: its loop with the target pick and its markers.
#include "sea/chart.h"

#include <optional>
#include <string>

#include "combat/attack_system.h"
#include "combat/buttons.h"
#include "combat/engine_controls.h"
#include "combat/navigations.h"
#include "combat/panel_info.h"
#include "game/chart_view.h"
#include "game/colours.h"
#include "game/game.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "input/press.h"
#include "state/flags.h"
#include "state/panels.h"
#include "state/sea_area.h"
#include "state/ship_index.h"

namespace tw {

namespace {

// Every marker is drawn, and erased, within the chart's sea only: one by the edge must not
// notch the frame.
void DrawPixelMarker(Screen& s, float x, float y, int colour) {
  ChartSeaOnly clip(s, ChartPixel(x), ChartPixel(y), kMarkerReach);
  SetPixel(s, ChartPixel(x), ChartPixel(y), colour);
}

void DrawWeaponMarkers(Game& g) {
  GameState& st = g.state;
  Screen& s = g.screen;
  if (InFlight(st, kHomingFlight)) DrawPixelMarker(s, st.homingX, st.homingY, 31);
  if (InFlight(st, kMissileFlight)) {
    const float px = ChartPixel(st.missileX);
    const float py = ChartPixel(st.missileY);
    ChartSeaOnly clip(s, px, py, kMarkerReach);
    FillBox(s, px - 1, py - 1, px + 1, py + 1, 42);
  }
  for (size_t k = 1; k <= MinesUpTo(st.mineCount); ++k) {
    if (!MineLaid(st, k)) continue;
    const float px = ChartPixel(st.mineX[k]);
    const float py = ChartPixel(st.mineY[k]);
    ChartSeaOnly clip(s, px, py, kMarkerReach);
    DrawCircle(s, px, py, 1, 44);
  }
  if (InFlight(st, kTorpedoFlight)) DrawPixelMarker(s, st.torpedoX, st.torpedoY, 40);
  if (InFlight(st, kWarheadFlight)) DrawPixelMarker(s, st.warheadX, st.warheadY, 48);
}

// Drawn over whatever is there: the tick erases old markers before it moves anything.
void DrawMarkers(Game& g) {
  GameState& st = g.state;
  Screen& s = g.screen;
  DrawWeaponMarkers(g);
  DrawVesselMarker(s, st.subX, st.subY, 15);
  for (size_t i = 1; i <= ShipsUpTo(st.shipCount); ++i) {
    if (InSeaArea(st.shipX[i], st.shipY[i]) && st.shipStatus[i] != -1) {
      DrawVesselMarker(s, st.shipX[i], st.shipY[i], 4);
    }
  }
  // A sunk target keeps its frame: the selection moves on only when the tick moves it.
  if (size_t t = ShipSlot(st.targetIdx); t != 0 && InSeaArea(st.shipX[t], st.shipY[t])) {
    DrawTargetFrame(s, st.shipX[t], st.shipY[t], 15);
  }
}

bool UnderPointer(const GameState& st, size_t i) {
  return InTargetFrame(st.shipX[i], st.shipY[i], st.mouseX, st.mouseY);
}

// Every ship under the pointer is selected in turn, so the highest index wins.
void PickTarget(Game& g) {
  GameState& st = g.state;
  for (size_t i = 1; i <= ShipsUpTo(st.shipCount); ++i) {
    if (st.shipStatus[i] == -1 || !UnderPointer(st, i)) continue;
    HideMouse(g);
    if (size_t t = ShipSlot(st.targetIdx); t != 0) {
      DrawTargetFrame(g.screen, st.shipX[t], st.shipY[t], kSeaColour);
    }
    ShowMouse(g);
    st.targetIdx = static_cast<float>(i);
    st.newTarget = kOn;
    ShowPanelInfo(g);
  }
}

// Everything of the screen but showing the pointer, which the caller does.
void BuildChartScreen(Game& g, float panel) {
  g.state.panel = panel;
  HideMouse(g);
  FillBox(g.screen, 0, 0, 319, 199, 0);
  ShowPanelInfo(g);
  g.state.chartShown = kOn;
  DrawChart(g, kRepaintChart);
}

// The attack panel's two boxes: back from the arsenal the screen opens again, after a shot it
// ends.
AttackPress OfferAttackPanel(Game& g, float panel, PressWatch& press) {
  const AttackPress attack = OfferAttackBoxes(g);
  if (attack == AttackPress::BackFromArsenal) {
    BuildChartScreen(g, panel);
    press = WatchPresses(g);  // the screen opens again: a button held now was pressed before
    ShowMouse(g);
  } else if (attack == AttackPress::Fired) {
    g.state.chartShown = kOff;
  }
  return attack;
}

// A new press: the panel's boxes, the loss check, then the target pick. True when the screen
// ends.
bool ActOnPress(Game& g, float panel, PressWatch& press) {
  GameState& st = g.state;
  AttackPress attack = AttackPress::Nothing;
  if (panel == kPanelEngineControls) {
    for (const Box& b : kEngineBoxes) HandleButton(g, b);
  } else if (panel == kPanelAttackSystem) {
    attack = OfferAttackPanel(g, panel, press);
    if (attack == AttackPress::Fired) return true;
  } else if (panel == kPanelNavigations) {
    for (const Box& b : kNavigationBoxes) HandleButton(g, b);
  }
  if (SubmarineLost(st)) {
    st.voyageEnd = kSubmarineLost;  // the caller's loop ends the quest; chartShown is left as it is
    return true;
  }
  // Back from the arsenal the pointer was read as the screen reopened, maybe with no button down:
  // it neither fires nor picks; only a new press on this screen does.
  if (attack != AttackPress::BackFromArsenal && st.mouseY < kInfoAreaTop) PickTarget(g);
  return false;
}

}  // namespace

void ChartScreen(Game& g, float panel) {
  GameState& st = g.state;
  BuildChartScreen(g, panel);
  PressWatch press = WatchPresses(g);  // the press that opened the screen does nothing here
  ShowMouse(g);
  while (true) {
    const bool newPress = PressPass(g, press);
    const std::optional<Key> key = ReadKey(g);
    if (key == kEscapeKey) {
      st.chartShown = kOff;
      return;
    }
    if (key == CharacterKey('R') || key == CharacterKey('r')) DrawChart(g, kRepaintChart);
    if (newPress && ActOnPress(g, panel, press)) return;
    DrawMarkers(g);
  }
}

}  // namespace tw
