// The navigation chart screen: its loop with the target pick and its markers.
#include "sea/chart.h"

#include <string>

#include "game/buttons.h"
#include "game/chart_view.h"
#include "game/game.h"
#include "game/panel_info.h"
#include "input/events.h"
#include "input/keyboard.h"
#include "input/mouse.h"

namespace tw {

namespace {

constexpr int kSeaColour = 32;
constexpr float kInfoAreaTop = 137;  // picks only above the information area

struct Box {
  float x1, y1, x2, y2, code;
};

// The speed lever's four positions and the "Make streaks" switch.
constexpr Box kEngineBoxes[] = {{117, 143, 147, 185, 2},
                                {148, 143, 179, 185, 3},
                                {180, 143, 216, 185, 4},
                                {217, 143, 256, 185, 5},
                                {6, 170, 94, 185, 14}};
// Rise, dive, faster, slower, left and right rudder.
constexpr Box kNavigationBoxes[] = {{16, 138, 34, 154, 6},  {35, 138, 53, 154, 7},
                                    {16, 155, 34, 176, 8},  {35, 155, 53, 176, 9},
                                    {16, 177, 34, 195, 10}, {35, 177, 53, 195, 11}};
constexpr Box kWeaponLine = {15, 173, 278, 187, 20};
constexpr Box kFireWeapon = {16, 186, 94, 198, 21};

void Offer(Game& g, const Box& b) {
  HandleButton(g, b.x1, b.y1, b.x2, b.y2, b.code);
}

// The table slot a game index names, or 0 for none: the state holds reals, and a value
// from outside 1..last must not reach the tables.
size_t Slot(float index, size_t last) {
  if (!(index >= 1 && index <= static_cast<float>(last))) return 0;
  return static_cast<size_t>(index);
}

// How many slots 1..count a loop "for i = 1 to count" visits, held to the table.
size_t SlotsUpTo(float count, size_t last) {
  if (!(count >= 1)) return 0;
  return count >= static_cast<float>(last) ? last : static_cast<size_t>(count);
}

bool InVisibleWindow(float x, float y) {
  return 20 < x && x < 1580 && 20 < y && y < 680;
}

// A weapon or mine marker is drawn only when neither coordinate is 0.
bool Marked(float x, float y) {
  return x != 0 && y != 0;
}

void DrawTargetFrame(Screen& s, float x, float y, int colour) {
  const float px = x / 5;
  const float py = y / 5;
  DrawBox(s, px - 3, py - 3, px + 2, py + 2, colour);
}

void DrawSmallBox(Screen& s, float x, float y, int colour) {
  const float px = x / 5;
  const float py = y / 5;
  FillBox(s, px - 1, py - 1, px, py, colour);
}

void DrawWeaponMarkers(Game& g) {
  GameState& st = g.state;
  Screen& s = g.screen;
  if (Marked(st.homingX, st.homingY)) SetPixel(s, st.homingX / 5, st.homingY / 5, 31);
  if (Marked(st.missileX, st.missileY)) {
    const float px = st.missileX / 5;
    const float py = st.missileY / 5;
    FillBox(s, px - 1, py - 1, px + 1, py + 1, 42);
  }
  for (size_t k = 1; k <= SlotsUpTo(st.mineCount, kLastMine); ++k) {
    if (Marked(st.mineX[k], st.mineY[k])) DrawCircle(s, st.mineX[k] / 5, st.mineY[k] / 5, 1, 44);
  }
  if (Marked(st.torpedoX, st.torpedoY)) SetPixel(s, st.torpedoX / 5, st.torpedoY / 5, 40);
  if (Marked(st.warheadX, st.warheadY)) SetPixel(s, st.warheadX / 5, st.warheadY / 5, 48);
}

// Drawn over whatever is there: the tick erases old markers before it moves anything.
void DrawMarkers(Game& g) {
  GameState& st = g.state;
  Screen& s = g.screen;
  DrawWeaponMarkers(g);
  DrawSmallBox(s, st.subX, st.subY, 15);
  for (size_t i = 1; i <= SlotsUpTo(st.shipCount, kLastShip); ++i) {
    if (InVisibleWindow(st.shipX[i], st.shipY[i]) && st.shipStatus[i] != -1) {
      DrawSmallBox(s, st.shipX[i], st.shipY[i], 4);
    }
  }
  // A sunk target keeps its frame: the selection moves on only when the tick moves it.
  if (size_t t = Slot(st.targetIdx, kLastShip);
      t != 0 && InVisibleWindow(st.shipX[t], st.shipY[t])) {
    DrawTargetFrame(s, st.shipX[t], st.shipY[t], 15);
  }
}

bool UnderPointer(const GameState& st, size_t i) {
  const float px = st.shipX[i] / 5;
  const float py = st.shipY[i] / 5;
  return px - 3 <= st.mouseX && st.mouseX <= px + 2 && py - 3 <= st.mouseY && st.mouseY <= py + 2;
}

// Every ship under the pointer is selected in turn, so the highest index wins.
void PickTarget(Game& g) {
  GameState& st = g.state;
  for (size_t i = 1; i <= SlotsUpTo(st.shipCount, kLastShip); ++i) {
    if (st.shipStatus[i] == -1 || !UnderPointer(st, i)) continue;
    MouseCursor(g, 2);
    if (size_t t = Slot(st.targetIdx, kLastShip); t != 0) {
      DrawTargetFrame(g.screen, st.shipX[t], st.shipY[t], kSeaColour);
    }
    MouseCursor(g, 1);
    st.targetIdx = static_cast<float>(i);
    st.newTarget = 1;
    ShowPanelInfo(g);
  }
}

// Everything of the screen but showing the pointer, which the caller does.
void BuildChartScreen(Game& g, float panel) {
  g.state.panel = panel;
  MouseCursor(g, 2);
  FillBox(g.screen, 0, 0, 319, 199, 0);
  ShowPanelInfo(g);
  g.state.chartShown = 1;
  DrawChart(g, 1);
}

// The attack panel's two boxes; true when a weapon was fired, which ends the screen.
bool OfferAttackBoxes(Game& g, float panel) {
  GameState& st = g.state;
  Offer(g, kWeaponLine);
  if (st.panel == 5) {  // back from the arsenal, which drew over everything
    BuildChartScreen(g, panel);
    MouseCursor(g, 1);
  }
  Offer(g, kFireWeapon);
  if (st.panel != 6) return false;
  st.chartShown = 0;
  return true;
}

// A new press: the panel's boxes, the loss check, then the target pick. True when the screen
// ends.
bool ActOnPress(Game& g, float panel) {
  GameState& st = g.state;
  if (panel == 1) {
    for (const Box& b : kEngineBoxes) Offer(g, b);
  } else if (panel == 2) {
    if (OfferAttackBoxes(g, panel)) return true;
  } else if (panel == 3) {
    for (const Box& b : kNavigationBoxes) Offer(g, b);
  }
  if (st.subDamage > 99) {
    st.voyageEnd = 2;  // the caller's loop ends the quest; chartShown is left as it is
    return true;
  }
  if (st.mouseY < kInfoAreaTop) PickTarget(g);
  return false;
}

}  // namespace

void ChartScreen(Game& g, float panel) {
  GameState& st = g.state;
  BuildChartScreen(g, panel);
  bool pressHandled = true;  // the press that opened the screen does nothing here
  MouseCursor(g, 1);
  while (true) {
    HostPass(g);
    ReadPointer(g);
    if (st.leftBtn == 0) pressHandled = false;
    const std::string key = ReadKey(g);
    if (key == "\x1b") {
      st.chartShown = 0;
      return;
    }
    if (key == "R" || key == "r") DrawChart(g, 1);
    if (st.leftBtn == -1 && !pressHandled && ActOnPress(g, panel)) return;
    DrawMarkers(g);
    if (st.leftBtn == -1) pressHandled = true;
  }
}

}  // namespace tw
