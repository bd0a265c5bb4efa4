// The periscope's sea view, which the screen, its buttons and the clock tick redraw: the sonar
// scope and the scene of sky and sea in which the ships lying in the look direction are drawn
// to scale by their range.
#include "game/sea_view.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "base/rounding.h"
#include "display/screen.h"
#include "game/chart_view.h"
#include "game/colours.h"
#include "game/game.h"
#include "game/ship_drawing.h"
#include "input/events.h"
#include "input/mouse.h"
#include "state/sea_area.h"
#include "state/ship_index.h"

namespace tw {

namespace {

constexpr int kSkyColour = kSeaColour;  // the one entry the chart paints its sea with
constexpr int kHorizonColour = 1;
constexpr int kWhite = 31;
constexpr int kDotColour = 4;  // a ship afloat on the sonar scope

// The scene view on the screen, and where its rows change.
constexpr int kSceneX1 = 50;
constexpr int kSceneY1 = 42;
constexpr int kSceneX2 = 269;
constexpr int kSceneY2 = 157;
constexpr int kHorizonRow = 58;
constexpr float kShipBaseline = 110;  // the anchor row of every ship, in window units

// The part of the scope that a look direction sees (inclusive), and where a dot found there
// stands across the scene.
struct LookSector {
  int x1, x2, y1, y2;
  float (*place)(float px, float py);
};
constexpr std::array<LookSector, 8> kSectors = {{
    {154, 169, 180, 195, [](float px, float py) { return (px - py) * 10 + 360; }},  // SW
    {160, 180, 181, 195, [](float px, float) { return (170 - px) * 30 + 180; }},    // S
    {171, 186, 180, 195, [](float px, float py) { return (py - px) * 10 + 100; }},  // SE
    {171, 196, 175, 185, [](float, float py) { return py * 35 - 6145; }},           // E
    {171, 186, 165, 180, [](float px, float py) { return (px - py) * 10 + 100; }},  // NE
    {160, 180, 165, 179, [](float px, float) { return px * 30 - 4920; }},           // N
    {154, 169, 165, 180, [](float px, float py) { return 280 - (py - px) * 10; }},  // NW
    {143, 169, 175, 185, [](float, float py) { return (170 - py) * 35 + 490; }},    // W
}};

// The sonar scope, which each drawing paints afresh from its outline inwards.
constexpr float kScopeLeft = 144;
constexpr float kScopeTop = 165;
constexpr float kScopeRight = 196;
constexpr float kScopeBottom = 195;

// The ship's dot on the scope, stored in scopeX, scopeY. A ship near the sea area's edge (one
// north of y 66, say) would fall outside the scope, on the frame or the screen above it, where
// no drawing clears it: it is kept on the scope's edge instead.
void StoreDot(GameState& st, size_t i) {
  const auto x = static_cast<float>(Fix(st.shipX[i] / 30.0f + 145.0f));
  const auto y = static_cast<float>(Fix(st.shipY[i] / 22.0f + 162.0f));
  st.scopeX[i] = std::clamp(x, kScopeLeft, kScopeRight);
  st.scopeY[i] = std::clamp(y, kScopeTop, kScopeBottom);
}

void DrawScopeFrame(Screen& s) {
  FillBox(s, kScopeLeft, kScopeTop, kScopeRight, kScopeBottom, kSkyColour);
  DrawBox(s, kScopeLeft, kScopeTop, kScopeRight, kScopeBottom, kPeriscopeSeaColour);
  DrawBox(s, 143, 164, 197, 196, kWhite);
  SetPixel(s, 170, 180, kWhite);  // the submarine
}

void PlotShipDots(Game& g) {
  GameState& st = g.state;
  for (size_t i = 1; i <= ShipsUpTo(st.shipCount); ++i) {
    if (!InSeaArea(st.shipX[i], st.shipY[i])) continue;
    StoreDot(st, i);
    if (st.shipStatus[i] != -1) SetPixel(g.screen, st.scopeX[i], st.scopeY[i], kDotColour);
  }
}

void SetSceneView(Screen& s) {
  SetView(s, kSceneX1, kSceneY1, kSceneX2, kSceneY2);
}

void DrawEmptyScene(Screen& s) {
  constexpr int right = kSceneX2 - kSceneX1;
  SetSceneView(s);
  FillBox(s, 0, 0, right, kHorizonRow - 1, kSkyColour);
  DrawLine(s, 0, kHorizonRow, right, kHorizonRow, kHorizonColour);
  FillBox(s, 0, kHorizonRow + 1, right, 116, kPeriscopeSeaColour);  // row 116 is past the view
  ResetView(s);
}

// The ship at a dot: the highest-numbered one whose fresh dot is there, afloat or not; every
// ship's dot is refreshed on the way. 0 when none is.
size_t ShipAtDot(GameState& st, float px, float py) {
  size_t found = 0;
  for (size_t j = 1; j <= ShipsUpTo(st.shipCount); ++j) {
    StoreDot(st, j);
    if (st.scopeX[j] == px && st.scopeY[j] == py) found = j;
  }
  return found;
}

// The farther the ship, the wider the window and the smaller the drawing. The corners are
// never equal: ranges are whole multiples of 10 metres.
void SetRangeWindow(Screen& s, float range) {
  const float spread = range / 15;
  SetWindow(s, 150 - spread, 110 - spread, 169 + spread, 89 + spread);
}

void DrawShipAtDot(Game& g, const LookSector& sector, float px, float py) {
  GameState& st = g.state;
  const size_t j = ShipAtDot(st, px, py);
  if (j == 0) return;
  const float place = sector.place(px, py);
  const auto number = static_cast<float>(j);
  ComputeRange(g, number);
  SetSceneView(g.screen);
  SetRangeWindow(g.screen, st.shipRange[j]);
  DrawShip(g, place, kShipBaseline, st.shipType[j], number + 2, number + 1);
  ResetView(g.screen);
  ResetWindow(g.screen);
}

// Column by column, top to bottom: a ship found later is drawn over an earlier one.
void DrawShipsInSight(Game& g) {
  const float look = g.state.lookDir;
  if (!(look >= 1 && look <= 8) || look != Fix(look)) return;
  const LookSector& sector = kSectors[static_cast<size_t>(look) - 1];
  for (int px = sector.x1; px <= sector.x2; ++px) {
    for (int py = sector.y1; py <= sector.y2; ++py) {
      if (GetPixel(g.screen, px, py) == kDotColour) {
        DrawShipAtDot(g, sector, static_cast<float>(px), static_cast<float>(py));
      }
    }
  }
}

}  // namespace

void DrawSeaView(Game& g) {
  // The tick may call this too: it must never run in the middle of a drawing, which leaves
  // the scene's view and window set.
  NoDelivery guard(g);
  Screen& s = g.screen;
  HideMouse(g);
  DrawScopeFrame(s);
  RecentreWorld(g);
  PlotShipDots(g);
  DrawEmptyScene(s);
  DrawShipsInSight(g);
  ResetView(s);
  ResetWindow(s);
  ShowMouse(g);
}

}  // namespace tw
