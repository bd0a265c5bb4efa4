// Firing the selected weapon: the stock check, the launch from the submarine's position, the
// warhead's aiming arrow on the chart, and the launch animation that takes the unit off stock.
#include "combat/firing.h"

#include <array>
#include <cstddef>

#include "base/rounding.h"
#include "game/chart_view.h"
#include "game/colours.h"
#include "game/game.h"
#include "input/events.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "state/sea_area.h"

namespace tw {

namespace {

constexpr float kDeepestMine = 55;  // metres
constexpr int kArrowColour = 31;
constexpr int kShipColour = 4;

// The stock of weaponName, or nullptr for a name that is none of the five.
float* StockOf(GameState& s) {
  const WeaponKind* kind = FindWeaponKind(s.weaponName);
  return kind ? &(s.*(kind->stock)) : nullptr;
}

// The slot the next mine goes into, or 0 when the leg's slots are used up. Play never gets
// there (mine stocks stay below the slots); a laid mine must not land outside the table.
size_t NextMineSlot(const GameState& s) {
  const float next = s.mineCount + 1;
  if (!(next >= 1 && next <= static_cast<float>(kLastMine)) || next != Int(next)) return 0;
  return static_cast<size_t>(next);
}

bool CanFire(GameState& s) {
  if (s.weaponName == "Mine" && (s.subDepth > kDeepestMine || NextMineSlot(s) == 0)) return false;
  const float* stock = StockOf(s);
  return stock && *stock != 0;
}

// Holds the clock tick while a weapon leaves the submarine; a tick that falls due meanwhile
// runs once afterwards. A timer that was not running is left alone.
class TickHold {
 public:
  explicit TickHold(Game& g) : g_(g), holding_(g.events.timer.state == EventState::On) {
    if (holding_) SetTimer(g_, EventState::Held);
  }
  ~TickHold() { Release(); }
  TickHold(const TickHold&) = delete;
  TickHold& operator=(const TickHold&) = delete;

  void Release() {
    if (holding_) SetTimer(g_, EventState::On);
    holding_ = false;
  }

 private:
  Game& g_;
  bool holding_;
};

// One of -10, -5, 0, 5: the straight run favours left and up.
float StraightRunStep(Random& rng) {
  return static_cast<float>(Int(rng.Next() * 4)) * 5 - 10;
}

void LayMine(GameState& s) {
  const size_t slot = NextMineSlot(s);
  s.mineCount += 1;
  LayMineAt(s, slot, s.subX, s.subY);
}

// --- The warhead's aiming arrow ---------------------------------------------------------

struct Aim {
  float ax, ay;       // the submarine on the chart
  float angle = 0;    // degrees counter-clockwise, 0 east
  float turn = 0.1f;  // not 0, so the first pass draws the arrow
  bool held = true;   // the button that opened the fire command is still down
  float sx = 0, sy = 0;
};

// Drawn, and erased, within the chart's sea only: the arrow reaches 75 pixels and its barbs
// 7 more.
void DrawAimArrow(Game& g, const Aim& a, int colour) {
  constexpr int kArrowReach = 75 + 7 + 1;
  const std::array<double, 4> values = {a.ax, a.ay, a.angle, static_cast<double>(colour)};
  ChartSeaOnly clip(g.screen, a.ax, a.ay, kArrowReach);
  DrawMacro(g.screen, "BM=,=TA=C=r75h7bf7g7", values);
}

// The step pair of an angle traces a diamond, |sx| + |sy| about 90. The rules overlap and
// leave gaps on purpose: a later rule wins, and a value no rule sets keeps its last value.
void StepsFromAngle(float a, float& sx, float& sy) {
  auto fix = [](float v) { return static_cast<float>(Fix(v)); };
  if (-1 < a && a < 180) sx = fix(90 - a);
  if (179 < a && a < 360) sx = fix(a - 270);
  if (a < 90) {
    sy = fix(0 - a);
  } else if (a >= 90 && a <= 180) {
    sy = fix(a - 180);
  } else if (a > 269) {
    sy = fix(360 - a);
  }
  if (180 < a && a < 270) sy = fix(a - 180);
}

// The erased arrow may have cut through ship marks.
void RedrawShipMarks(Game& g) {
  const GameState& s = g.state;
  const float count = s.shipCount >= static_cast<float>(kLastShip) ? kLastShip : s.shipCount;
  for (size_t j = 1; static_cast<float>(j) <= count; ++j) {
    const float x = s.shipX[j];
    const float y = s.shipY[j];
    if (InSeaArea(x, y) && s.shipStatus[j] != -1) {
      ChartSeaOnly clip(g.screen, ChartPixel(x), ChartPixel(y), kMarkerReach);
      FillBox(g.screen, ChartPixel(x) - 1, ChartPixel(y) - 1, ChartPixel(x), ChartPixel(y),
              kShipColour);
    }
  }
}

void TurnArrow(Game& g, Aim& a) {
  DrawAimArrow(g, a, kSeaColour);
  a.angle += a.turn;
  StepsFromAngle(a.angle, a.sx, a.sy);
  g.state.warheadDX = a.sx / 6;
  g.state.warheadDY = a.sy / 6;
  if (a.angle > 360) a.angle = 0;
  if (a.angle < 0) a.angle = 360;
  a.turn = 0;
  DrawAimArrow(g, a, kArrowColour);
  RedrawShipMarks(g);
}

// The pointer at the chart's right edge turns the arrow clockwise, at the left edge
// counter-clockwise, 0.05 degree a pass. False when the player gives up with Escape.
bool AimWarhead(Game& g) {
  GameState& s = g.state;
  Aim a{ChartPixel(s.subX), ChartPixel(s.subY)};
  while (true) {
    HostPass(g);
    MouseStatus(g, s.leftBtn, s.rightBtn, s.mouseRawX, s.mouseRawY);
    if (ReadKey(g) == kEscapeKey) return false;
    const float x = static_cast<float>(s.mouseRawX) / 2;
    if (x > 250) a.turn = -0.05f;
    if (x < 70) a.turn = 0.05f;
    if (s.leftBtn == 0) a.held = false;
    if (a.turn != 0) TurnArrow(g, a);
    if (s.leftBtn == -1 && !a.held) return true;  // a fresh click fires
  }
}

// --- The launch animation ---------------------------------------------------------------

constexpr int kWaterColour = kPeriscopeSeaColour;  // darkened at night as the periscope's sea
constexpr int kHullColour = 4;

void DrawLaunchedWeapon(Screen& s, float x, float y) {
  DrawCircle(s, x + 13, y, 4, kHullColour, {.start = 5.0, .end = 1.2, .aspect = {}});  // the nose
  DrawLine(s, x + 13, y - 4, x - 31, y - 4, kHullColour);
  DrawLine(s, x + 13, y + 4, x - 31, y + 4, kHullColour);
  DrawLine(s, x - 31, y + 4, x - 31, y - 4, kHullColour);
  DrawLine(s, x - 24, y - 2, x - 40, y - 4, kHullColour);  // fins
  DrawLine(s, x - 25, y + 4, x - 38, y + 6, kHullColour);
  PaintArea(s, x - 11, y + 1, 7, kHullColour);
}

void DrawBubbles(Game& g, float x, float y) {
  for (int i = 0; i < 29; ++i) {
    const double bx = Int(g.rng.Next() * 60 - 75);
    const double by = Int(g.rng.Next() * 40 - 20);
    const double radius = Int(g.rng.Next() * 2 + 1);
    DrawCircle(g.screen, x + bx, y + by, radius, 30,
               {.start = {}, .end = {}, .aspect = -0.0555556});
  }
}

}  // namespace

void FireWeapon(Game& g) {
  GameState& s = g.state;
  if (!CanFire(s)) return;
  ShowMouse(g);
  HideMouse(g);  // hidden from here on
  TickHold hold(g);
  if (s.weaponName == "Missile") {
    Launch(s, kMissileFlight, s.subX, s.subY);
  } else if (s.weaponName == "Homing") {
    Launch(s, kHomingFlight, s.subX, s.subY);
  } else if (s.weaponName == "Mine") {
    LayMine(s);
  } else if (s.weaponName == "Torpedo") {
    s.torpedoDX = StraightRunStep(g.rng);
    s.torpedoDY = StraightRunStep(g.rng);
    Launch(s, kTorpedoFlight, s.subX, s.subY);
  } else if (s.weaponName == "Warhead") {
    if (!AimWarhead(g)) return;  // given up: nothing fired, the pointer stays hidden
    s.warheadTicks = 0;
    Launch(s, kWarheadFlight, s.subX, s.subY);
  }
  ShowLaunch(g);
  hold.Release();
  ShowMouse(g);
}

void ShowLaunch(Game& g) {
  NoDelivery guard(g);
  FillBox(g.screen, 0, 0, 319, 199, kWaterColour);
  const float y = 100;
  for (float x = -90; x <= 350; x += 40) {
    DrawLaunchedWeapon(g.screen, x, y);
    Delay(g, 0.05);
    // The nose right of x + 13 stays: the weapon leaves a trail of arcs.
    FillBox(g.screen, x - 40, y - 4, x + 13, y + 6, kWaterColour);
    DrawBubbles(g, x, y);
  }
  if (float* stock = StockOf(g.state)) *stock -= 1;
}

}  // namespace tw
