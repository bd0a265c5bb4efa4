// The once-per-second simulation tick: the only place where the world moves. It moves the
// submarine and the fleet, flies the weapons and resolves the dangers, in one fixed order.
#include "tick/tick.h"

#include "combat/attack_system.h"
#include "combat/panel_info.h"
#include "combat/periscope_controls.h"
#include "display/screen.h"
#include "game/arrow.h"
#include "game/chart_view.h"
#include "game/colours.h"
#include "game/game.h"
#include "game/sea_view.h"
#include "input/mouse.h"
#include "state/flags.h"
#include "state/panels.h"
#include "state/sea_area.h"
#include "state/ship_index.h"
#include "tick/weapons.h"

namespace tw {

namespace {

constexpr int kTrailColour = 40;

// The pointer is put aside while the tick draws where it may stand: over the chart area.
class PointerAside {
 public:
  explicit PointerAside(Game& g) : g_(g), aside_(g.state.mouseY < kInfoAreaTop) {
    if (aside_) HideMouse(g_);
  }
  ~PointerAside() {
    if (aside_) ShowMouse(g_);
  }
  PointerAside(const PointerAside&) = delete;
  PointerAside& operator=(const PointerAside&) = delete;

 private:
  Game& g_;
  bool aside_;
};

// The submarine stays inside this box; a step out of it re-centres the chart.
bool OffChartCentre(float x, float y) {
  return x > 1575 || x < 25 || y > 675 || y < 25;
}

// Every ship is sunk or has sailed out of the sea area.
bool FleetGone(const GameState& s) {
  const int ships = static_cast<int>(ShipsUpTo(s.shipCount));
  int gone = 0;
  for (int i = 1; i <= ships; ++i) {
    const auto slot = static_cast<std::size_t>(i);
    if (s.shipStatus[slot] == -1 || BeyondSeaArea(s.shipX[slot], s.shipY[slot])) ++gone;
  }
  return static_cast<float>(gone) == s.shipCount;
}

void RefreshPanelInfo(Game& g) {
  if (g.state.panel != kPanelGameScreen && IsOn(g.state.chartShown)) ShowPanelInfo(g);
}

void MoveSubmarine(Game& g, int trailColour) {
  GameState& s = g.state;
  {
    PointerAside aside(g);
    if (IsOn(s.chartShown)) {
      ChartSeaOnly clip(g.screen, ChartPixel(s.subX), ChartPixel(s.subY), kMarkerReach);
      FillBox(g.screen, ChartPixel(s.subX) - 1, ChartPixel(s.subY) - 1, ChartPixel(s.subX),
              ChartPixel(s.subY), trailColour);
    }
    const DirectionStep step = DirectionStepOf(s.subHeading);
    s.subX += step.dx;
    s.subY += step.dy;
  }
  // Off the chart screens the frame is re-anchored all the same, but nothing is painted.
  if (OffChartCentre(s.subX, s.subY))
    DrawChart(g, IsOn(s.chartShown) ? kRepaintChart : kChartAsItIs);
  s.moveTick = 0;
}

void ApplyDiveControl(Game& g) {
  GameState& s = g.state;
  if (s.diveCtl == kRise) {
    if (s.subDepth != 0) {
      s.subDepth -= 5;
    } else {
      s.diveCtl = kHoldDepth;  // surfaced: back to holding
    }
  } else if (s.diveCtl == kDive) {
    s.subDepth += 5;  // no floor here: the depth limit punishes the deep
  } else {
    return;
  }
  RefreshPanelInfo(g);
}

void ApplyRudder(Game& g) {
  GameState& s = g.state;
  if (s.rudder == kLeftRudder) {
    s.subHeading = TurnCounterClockwise(s.subHeading);
  } else if (s.rudder == kRightRudder) {
    s.subHeading = TurnClockwise(s.subHeading);
  } else {
    return;
  }
  RefreshPanelInfo(g);
  if (s.panel == kPanelPeriscope) DrawMovingDial(g);
}

// Ticks per move step of a ship at this speed.
float MotionInterval(float speed) {
  if (speed > 14) return 1;
  if (speed >= 10) return 3;
  return 5;
}

// Toward the submarine on one axis; a level axis keeps the heading's step.
float ClosingStep(float ship, float sub, float headingStep) {
  if (ship < sub) return 5;
  if (ship > sub) return -5;
  return headingStep;
}

void EraseShipMarker(Game& g, std::size_t i) {
  GameState& s = g.state;
  PointerAside aside(g);
  const std::size_t t = ShipSlot(s.targetIdx);
  DrawTargetFrame(g.screen, s.shipX[t], s.shipY[t], kSeaColour);
  DrawVesselMarker(g.screen, s.shipX[i], s.shipY[i], kSeaColour);
}

void MoveShip(Game& g, std::size_t i) {
  GameState& s = g.state;
  const float index = static_cast<float>(i);
  if (InSeaArea(s.shipX[i], s.shipY[i]) && IsOn(s.chartShown)) EraseShipMarker(g, i);
  const DirectionStep heading = DirectionStepOf(s.shipHeading[i]);
  float dx = heading.dx;
  float dy = heading.dy;
  if (s.shipAlert[i] > kShipCalm) {
    s.shipSpeed[i] = ShipTypeOf(s.shipType[i]).huntingSpeed;
    dx = ClosingStep(s.shipX[i], s.subX, dx);
    dy = ClosingStep(s.shipY[i], s.subY, dy);
    // A hunting ship has no fixed course to show.
    if (s.panel == kPanelAttackSystem && index == s.targetIdx) DrawTargetHeading(g, kNoDirection);
  }
  if (s.shipAlert[i] == kShipFollowing)
    s.shipSpeed[i] = 5;  // it has just attacked: it follows slowly
  if (s.shipSpeed[i] > 15) {
    const float steps = s.shipSpeed[i] / 5 - 3;
    dx *= steps;
    dy *= steps;
  }
  PointerAside aside(g);
  s.shipX[i] += dx;
  s.shipY[i] += dy;
}

void MoveFleetAndWeapons(Game& g) {
  GameState& s = g.state;
  const int ships = static_cast<int>(ShipsUpTo(s.shipCount));
  for (int n = 1; n <= ships; ++n) {
    const auto i = static_cast<std::size_t>(n);
    const bool due = s.shipTick >= MotionInterval(s.shipSpeed[i]);
    if (due && static_cast<float>(n) == s.targetIdx) {
      ComputeRange(g, s.targetIdx);
      if (s.panel == kPanelAttackSystem) ShowPanelInfo(g);
    }
    if (due) MoveShip(g, i);
    // The weapons in flight advance once for every ship of the loop.
    UpdateHoming(g);
    UpdateMissile(g);
    UpdateTorpedo(g);
    UpdateWarhead(g);
  }
}

}  // namespace

void SimulationTick(Game& g) {
  GameState& s = g.state;
  if (FleetGone(s)) {
    s.voyageEnd = kLegOver;
    return;
  }
  const int trailColour = IsOn(s.streaks) ? kTrailColour : kSeaColour;
  s.moveTick += 1;
  s.shipTick += 1;
  if (s.moveTick > 5 || s.moveTick < 0) s.moveTick = 0;
  if (s.moveTick >= s.moveEvery && s.moveEvery != -1) MoveSubmarine(g, trailColour);
  ApplyDiveControl(g);
  ApplyRudder(g);
  MoveFleetAndWeapons(g);
  if (s.shipTick == 5) s.shipTick = 0;
  if (s.panel == kPanelPeriscope) DrawSeaView(g);
  CheckMines(g);
  CheckDepthLimit(g);
  EnemyAttacks(g);
}

}  // namespace tw
