// The read-outs under the chart for the three chart panels, and the periscope screen's frame.
#include "combat/panel_info.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "assets/font.h"
#include "assets/pictures.h"
#include "base/number_text.h"
#include "base/rounding.h"
#include "game/arrow.h"
#include "game/game.h"
#include "game/text_print.h"
#include "input/events.h"
#include "input/mouse.h"
#include "state/panels.h"
#include "state/ship_index.h"

namespace tw {

namespace {

// Every read-out uses the thin slanted letters at normal size.
void Label(Game& g, int16_t x, int16_t y, std::string_view text, int16_t colour) {
  DrawFontText(g, x, y, 2, 0, text, colour);
}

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

void DrawEngineControls(Game& g) {
  SetTextColor(g.screen, 26);
  PrintAt(g, 20, 17, "0   5   10   15");
  SetTextColor(g.screen, 31);
  PrintAt(g, 20, 2, "Engine speed");
  DrawSpeedLever(g);
  Label(g, 10, 180, "Make streaks", 67);
}

void DrawAttackSystem(Game& g) {
  GameState& s = g.state;
  FillBox(g.screen, 140, 150, 239, 174, 0);
  Label(g, 19, 159, TargetRangeLine(s), 66);
  Label(g, 19, 171, TargetSpeedLine(s), 64);
  DrawArrow(g, 290, 150, ShipEntry(s.shipHeading, s.targetIdx));
  // Wiping after the two lines are written is the game's own order: a fresh target shows
  // only their left part until the next refresh.
  if (s.newTarget == 1) {
    FillBox(g.screen, 130, 137, 269, 190, 0);
    s.newTarget = 0;
  }
  Label(g, 19, 146, TargetTypeLine(s), 67);
  Label(g, 19, 183, WeaponLine(s), 64);
  Label(g, 19, 195, "Fire Weapon", 63);
}

void DrawNavigations(Game& g) {
  const GameState& s = g.state;
  FillBox(g.screen, 110, 137, 269, 199, 0);
  Label(g, 59, 150, DepthLine(s), 67);
  Label(g, 62, 168, SpeedLine(s), 66);
  Label(g, 59, 190, "Moving", 65);
  DrawArrow(g, 121, 186, s.subHeading);
  // The steering keys: rise, dive, faster, slower, left and right rudder.
  struct Key {
    float x, y, dir;
  };
  constexpr std::array<Key, 6> kKeys = {
      {{25, 147, 6}, {44, 147, 2}, {25, 166, 6}, {44, 166, 2}, {25, 186, 8}, {44, 186, 4}}};
  for (const Key& k : kKeys) DrawArrow(g, k.x, k.y, k.dir);
}

void DrawSideBars(Screen& s) {
  int shade = 1;
  for (int x = 1; x <= 56; x += 5) {
    FillBox(s, x, 0, x + 5, 199, shade);
    FillBox(s, 319 - x, 0, 314 - x, 199, shade);
    ++shade;
  }
}

void DrawLensOutline(Screen& s) {
  struct Arc {
    double x, y, radius, start, end, aspect;
  };
  constexpr std::array<Arc, 4> kArcs = {{
      {113, 100, 99, 1.5, 4.8, -0.0722222},
      {211, 102, 97, 4.8, 1.6, -0.0555556},
      {108, 100, 83, 1.5, 4.8, 1},
      {213, 101, 85, 4.7, 1.6, -0.0444444},
  }};
  for (const Arc& a : kArcs) DrawCircle(s, a.x, a.y, a.radius, 2, {a.start, a.end, a.aspect});
}

}  // namespace

void DrawSpeedLever(Game& g) {
  constexpr std::array<std::array<float, 2>, 4> kMarks = {
      {{0, 131}, {5, 163}, {10, 199}, {15, 239}}};
  for (const auto& [speed, x] : kMarks) {
    DrawLine(g.screen, x, 163, x, 171, g.state.subSpeed == speed ? 40 : 0);
  }
  DrawLine(g.screen, 129, 167, 247, 167, 26);
}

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

std::string DepthLine(const GameState& s) {
  return "Depth  " + NumberText(s.subDepth) + " meters   ";
}

std::string SpeedLine(const GameState& s) {
  return "Speed  " + NumberText(s.subSpeed) + " knots";
}

void ShowPanelInfo(Game& g) {
  const bool chartShown = g.state.chartShown == 1;
  if (chartShown) HideMouse(g);
  DrawPanelInfo(g);
  if (chartShown) ShowMouse(g);
}

void DrawPanelInfo(Game& g) {
  NoDelivery guard(g);
  const float panel = g.state.panel;
  if (panel == kPanelEngineControls) {
    DrawEngineControls(g);
  } else if (panel == kPanelAttackSystem) {
    DrawAttackSystem(g);
  } else if (panel == kPanelNavigations) {
    DrawNavigations(g);
  }
}

void DrawPeriscopeFrame(Game& g) {
  NoDelivery guard(g);
  Screen& s = g.screen;
  FillBox(s, 0, 0, 319, 199, 0);
  DrawSideBars(s);
  FillBox(s, 62, 0, 257, 199, 13);
  DrawLensOutline(s);
  DrawPicture(g, kPeriscopeFramePicture);
  DrawArrow(g, 27, 182, 8);  // periscope turn keys
  DrawArrow(g, 299, 182, 4);
  DrawArrow(g, 74, 10, g.state.lookDir);  // dials
  DrawArrow(g, 172, 10, g.state.subHeading);
  Label(g, 15, 13, "Looking", 67);
  Label(g, 120, 13, "Moving", 66);
  Label(g, 240, 13, "Rudder", 64);
  DrawArrow(g, 295, 10, 4);  // rudder keys: right, left
  DrawArrow(g, 222, 10, 8);
}

}  // namespace tw
